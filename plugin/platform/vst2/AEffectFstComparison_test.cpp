#include "platform/vst2/pluginterfaces/vst2.x/aeffectx.h"
#include "platform/vst2/test/FstValues.h"

#include <gtest/gtest.h>

#include <map>

namespace Tessera
{
namespace
{
// fst-dev marks values it has not determined as 100000 + line number.
constexpr long long fstUndetermined = 100000;

std::map<std::string, long long> ourValues()
{
    return {
#define VST2_NAME(name) {#name, static_cast<long long>(name)},
#include "platform/vst2/test/FstSharedNames.inc"
#undef VST2_NAME
    };
}

TEST(Vst2HeaderAgainstFst, EveryValueFstDeterminedIsOurs)
{
    const auto ours = ourValues();
    int compared = 0;
    for (const auto& [name, fstValue] : fstValues())
    {
        if (fstValue >= fstUndetermined)
            continue;
        // fst gives the three host-side text buffers generous sizes on purpose;
        // the published sizes (ours) must fit into them.
        if (name == "kVstMaxProgNameLen" || name == "kVstMaxVendorStrLen" ||
            name == "kVstMaxProductStrLen")
        {
            EXPECT_LE(ours.at(name), fstValue) << name;
            continue;
        }
        EXPECT_EQ(ours.at(name), fstValue) << name;
        ++compared;
    }
    EXPECT_GT(compared, 90);
}

TEST(Vst2HeaderAgainstFst, RecordSizesAgreeWhereFstHasTheWholeRecord)
{
    // fst leaves out AEffect's tail and the time information's last fields and
    // declares pin properties too small (80 instead of 128 bytes), which is
    // what corrupted hosts built on it; only the records it has whole agree.
    const std::map<std::string, long long> ours = {
        {"VstMidiEvent", sizeof(VstMidiEvent)},
        {"VstMidiSysexEvent", sizeof(VstMidiSysexEvent)},
        {"ERect", sizeof(ERect)},
        {"VstSpeakerProperties", sizeof(VstSpeakerProperties)}};
    int compared = 0;
    for (const auto& [name, size] : fstRecordSizes())
    {
        if (ours.count(name) == 0)
            continue;
        EXPECT_EQ(ours.at(name), size) << name;
        ++compared;
    }
    EXPECT_EQ(compared, 4);
}

} // namespace
} // namespace Tessera
