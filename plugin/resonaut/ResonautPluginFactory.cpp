// The effect the plug-in module's entry functions make.

#include "resonaut/ResonautPlugin.h"
#include "shell/TSFVstEntry.h"

namespace Tessera
{

TSFAudioEffectX* createEffectInstance(audioMasterCallback audioMaster)
{
    return new ResonautPlugin(audioMaster);
}

} // namespace Tessera
