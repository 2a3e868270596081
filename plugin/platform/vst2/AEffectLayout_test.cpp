// The interface header as JUCE's VST 2 hosting includes it: inside a
// namespace of its own, by the path pluginterfaces/vst2.x/.

namespace Vst2
{
#include "platform/vst2/pluginterfaces/vst2.x/aeffect.h"
#include "platform/vst2/pluginterfaces/vst2.x/aeffectx.h"
} // namespace Vst2

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// Each name JUCE uses must exist with the kind JUCE expects; a missing one
// fails the build of this test.
#define VST2_TYPE(name) [[maybe_unused]] constexpr auto typeSize_##name = sizeof(Vst2::name);
// The constexpr makes the build fail as well when a name exists but is no compile-time constant.
// The prefix gives each constant a name of its own, so effOpen becomes value_effOpen and cannot
// clash with the header's.
#define VST2_VALUE(name) [[maybe_unused]] constexpr long long value_##name = Vst2::name;
#include "platform/vst2/test/JuceVst2Names.inc"
#undef VST2_TYPE
#undef VST2_VALUE

// One row of the table below. Both numbers are long long, so enumerators of different types and
// plain constants compare alike, without sign or width mismatches; the name serves the failure
// message.
struct PublishedValue
{
    const char* name;
    long long ours;
    long long published;
};

// Values as the interface's documentation gives them, written out by hand.
TEST(Vst2Header, ValuesMatchThePublishedInterface)
{
    // The rows are spread over the number ranges, for instance effOpen at 0, effCanDo at 51 and
    // effGetNumMidiOutputChannels at 79. In an enumeration that counts by position, one lost or
    // extra entry shifts all later ones, so a row further on notices it even when the entry itself
    // is not listed.
    const PublishedValue table[] = {
        {"kEffectMagic", Vst2::kEffectMagic, 0x56737450},
        {"kVstVersion", Vst2::kVstVersion, 2400},
        {"effOpen", Vst2::effOpen, 0},
        {"effMainsChanged", Vst2::effMainsChanged, 12},
        {"effEditIdle", Vst2::effEditIdle, 19},
        {"effGetChunk", Vst2::effGetChunk, 23},
        {"effSetChunk", Vst2::effSetChunk, 24},
        {"effProcessEvents", Vst2::effProcessEvents, 25},
        {"effString2Parameter", Vst2::effString2Parameter, 27},
        {"effGetProgramNameIndexed", Vst2::effGetProgramNameIndexed, 29},
        {"effCopyProgram", Vst2::effCopyProgram, 30},
        {"effGetInputProperties", Vst2::effGetInputProperties, 33},
        {"effSetBypass", Vst2::effSetBypass, 44},
        {"effGetEffectName", Vst2::effGetEffectName, 45},
        {"effVendorSpecific", Vst2::effVendorSpecific, 50},
        {"effCanDo", Vst2::effCanDo, 51},
        {"effIdle", Vst2::effIdle, 53},
        {"effKeysRequired", Vst2::effKeysRequired, 57},
        {"effGetVstVersion", Vst2::effGetVstVersion, 58},
        {"effBeginSetProgram", Vst2::effBeginSetProgram, 67},
        {"effEndSetProgram", Vst2::effEndSetProgram, 68},
        {"effStartProcess", Vst2::effStartProcess, 71},
        {"effSetProcessPrecision", Vst2::effSetProcessPrecision, 77},
        {"effGetNumMidiOutputChannels", Vst2::effGetNumMidiOutputChannels, 79},
        {"audioMasterAutomate", Vst2::audioMasterAutomate, 0},
        {"audioMasterVersion", Vst2::audioMasterVersion, 1},
        {"audioMasterPinConnected", Vst2::audioMasterPinConnected, 4},
        {"audioMasterGetTime", Vst2::audioMasterGetTime, 7},
        {"audioMasterProcessEvents", Vst2::audioMasterProcessEvents, 8},
        {"audioMasterIOChanged", Vst2::audioMasterIOChanged, 13},
        {"audioMasterGetSampleRate", Vst2::audioMasterGetSampleRate, 16},
        {"audioMasterGetBlockSize", Vst2::audioMasterGetBlockSize, 17},
        {"audioMasterGetVendorString", Vst2::audioMasterGetVendorString, 32},
        {"audioMasterCanDo", Vst2::audioMasterCanDo, 37},
        {"audioMasterUpdateDisplay", Vst2::audioMasterUpdateDisplay, 42},
        {"audioMasterBeginEdit", Vst2::audioMasterBeginEdit, 43},
        {"audioMasterEndEdit", Vst2::audioMasterEndEdit, 44},
        {"effFlagsHasEditor", Vst2::effFlagsHasEditor, 1},
        {"effFlagsCanMono", Vst2::effFlagsCanMono, 8},
        {"effFlagsCanReplacing", Vst2::effFlagsCanReplacing, 16},
        {"effFlagsProgramChunks", Vst2::effFlagsProgramChunks, 32},
        {"effFlagsIsSynth", Vst2::effFlagsIsSynth, 256},
        {"effFlagsNoSoundInStop", Vst2::effFlagsNoSoundInStop, 512},
        {"effFlagsCanDoubleReplacing", Vst2::effFlagsCanDoubleReplacing, 4096},
        {"kVstTransportPlaying", Vst2::kVstTransportPlaying, 2},
        {"kVstNanosValid", Vst2::kVstNanosValid, 256},
        {"kVstPpqPosValid", Vst2::kVstPpqPosValid, 512},
        {"kVstTempoValid", Vst2::kVstTempoValid, 1024},
        {"kVstTimeSigValid", Vst2::kVstTimeSigValid, 8192},
        {"kVstMidiType", Vst2::kVstMidiType, 1},
        {"kVstSysExType", Vst2::kVstSysExType, 6},
        {"kVstPinIsStereo", Vst2::kVstPinIsStereo, 2},
        {"kVstMaxProgNameLen", Vst2::kVstMaxProgNameLen, 24},
        {"kVstMaxParamStrLen", Vst2::kVstMaxParamStrLen, 8},
        {"kVstMaxVendorStrLen", Vst2::kVstMaxVendorStrLen, 64},
        {"kVstMaxProductStrLen", Vst2::kVstMaxProductStrLen, 64},
        {"kVstMaxEffectNameLen", Vst2::kVstMaxEffectNameLen, 32},
        {"kVstMaxLabelLen", Vst2::kVstMaxLabelLen, 64},
        {"kPlugCategEffect", Vst2::kPlugCategEffect, 1},
        {"kPlugCategShell", Vst2::kPlugCategShell, 10},
        {"kSpeakerArrStereo", Vst2::kSpeakerArrStereo, 1},
        {"kSpeakerArr71Music", Vst2::kSpeakerArr71Music, 23},
        {"kVstSmpte60fps", Vst2::kVstSmpte60fps, 13},
    };
    // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run names all wrong
    // values.
    for (const auto& entry : table)
        EXPECT_EQ(entry.ours, entry.published) << entry.name;
}

// 'Q' is 0x51, 'R' 0x52, 's' 0x73 and 'n' 0x6E, which gives 0x5152736E with the first character
// highest. CCONST is written without Vst2:: because a macro belongs to no namespace.
TEST(Vst2Header, FourCharacterCodeHasTheFirstCharacterInTheTopByte)
{
    EXPECT_EQ(CCONST('Q', 'R', 's', 'n'), 0x5152736E);
}

// Host and effect are built apart and share these records as raw memory, so a changed field type
// or packing setting would make them disagree on where fields lie.
TEST(Vst2Header, RecordSizesAreThoseOfThePublishedInterface)
{
    // The first three records differ with the pointer size, for example 32 bytes against 16 for
    // VstEvents. The other four have one expected size for both builds, so a pointer-wide field
    // slipped into them would show up.
    const bool wide = sizeof(void*) == 8;
    EXPECT_EQ(sizeof(Vst2::AEffect), wide ? 192u : 144u);
    EXPECT_EQ(sizeof(Vst2::VstEvents), wide ? 32u : 16u);
    EXPECT_EQ(sizeof(Vst2::VstMidiSysexEvent), wide ? 48u : 32u);
    EXPECT_EQ(sizeof(Vst2::VstTimeInfo), 88u);
    EXPECT_EQ(sizeof(Vst2::VstPinProperties), 128u);
    EXPECT_EQ(sizeof(Vst2::VstParameterProperties), 152u);
    EXPECT_EQ(sizeof(Vst2::VstSpeakerArrangement), 904u);
}

// Complements the size test, which cannot notice two fields of equal size that changed places.
TEST(Vst2Header, EffectRecordFieldsSitWhereHostsReadThem)
{
    // A record filled through raw bytes at the published 64-bit offsets reads
    // back through the field names.
    if (sizeof(void*) != 8)
        GTEST_SKIP() << "offsets below are the 64-bit ones";
    // Zeroed first, so the fields that are not written below still have defined bytes when the
    // record is copied.
    unsigned char bytes[sizeof(Vst2::AEffect)] = {};
    // Four different values, so a field read from one of the other offsets cannot pass by chance.
    const Vst2::VstInt32 magic = 0x56737450, uniqueId = 0x5152736E, inputs = 2, delay = 64;
    std::memcpy(bytes + 0, &magic, 4);
    // magic takes 4 bytes and 4 of padding, the four function pointers 32, the program and
    // parameter counts 8: 8 + 32 + 8 = 48.
    std::memcpy(bytes + 48, &inputs, 4);
    std::memcpy(bytes + 80, &delay, 4);
    std::memcpy(bytes + 112, &uniqueId, 4);
    Vst2::AEffect effect;
    // Copying avoids reading the byte array through a record pointer, which would break the
    // aliasing and alignment rules. The array has the record's size, so the copy fills it exactly.
    std::memcpy(&effect, bytes, sizeof bytes);
    EXPECT_EQ(effect.magic, magic);
    EXPECT_EQ(effect.numInputs, inputs);
    EXPECT_EQ(effect.initialDelay, delay);
    EXPECT_EQ(effect.uniqueID, uniqueId);
}

} // namespace
