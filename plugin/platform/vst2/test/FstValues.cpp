// Compiled against Debian's fst-dev header only, never against ours: the two
// declare the same names, so each lives in its own translation unit.

#include "platform/vst2/test/FstValues.h"

#include <pluginterfaces/fst/fst.h>

namespace Tessera
{

std::vector<std::pair<std::string, long long>> fstValues()
{
    return {
#define VST2_NAME(name) {#name, static_cast<long long>(name)},
#include "platform/vst2/test/FstSharedNames.inc"
#undef VST2_NAME
    };
}

std::vector<std::pair<std::string, long long>> fstRecordSizes()
{
    return {{"AEffect", sizeof(AEffect)},
            {"VstMidiEvent", sizeof(VstMidiEvent)},
            {"VstMidiSysexEvent", sizeof(VstMidiSysexEvent)},
            {"ERect", sizeof(ERect)},
            {"VstSpeakerProperties", sizeof(VstSpeakerProperties)},
            {"VstPinProperties", sizeof(VstPinProperties)},
            {"VstTimeInfo", sizeof(VstTimeInfo)}};
}

} // namespace Tessera
