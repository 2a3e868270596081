// The test effect as a loadable plug-in file.
#include "shell/TSFVstEntry.h"
#include "shell/testing/ShellTestEffect.h"

namespace Tessera
{

TSFAudioEffectX* createEffectInstance(audioMasterCallback audioMaster)
{
    return new testing::ShellTestEffect(audioMaster);
}

} // namespace Tessera
