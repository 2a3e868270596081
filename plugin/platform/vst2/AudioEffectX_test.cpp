/*
 * Exercises the version-2 effect layer from both sides of the host boundary. Requests enter
 * through the record's dispatcher function, as a host sends them, and callbacks go out to a
 * FakeHost whose answer function a test can replace and whose recorded calls it can inspect. The
 * first group runs on an effect that overrides nothing but process(), so it sees the layer's own
 * defaults. The second runs on the gain effect and checks identity, audio and chunk handling.
 */
#include "platform/vst2/AudioEffectX.h"

#include "platform/vst2/test/FakeHost.h"
#include "platform/vst2/test/GainTestPlugin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Tessera
{
namespace
{

class BareEffect : public AudioEffectX
{
public:
    explicit BareEffect(audioMasterCallback host) : AudioEffectX(host, 1, 1) {}
    void process(float**, float**, VstInt32) override {}
};

struct BareFixture : ::testing::Test
{
    // Declared before effect, so it is constructed first and destroyed last; record in turn needs
    // effect to exist.
    FakeHost host;
    // A plain member, so tests on this fixture must not dispatch effClose, which deletes the
    // effect.
    BareEffect effect{FakeHost::callback};
    AEffect* record = effect.getAeffect();

    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                       void* ptr = nullptr, float opt = 0.0f)
    {
        return record->dispatcher(record, opcode, index, value, ptr, opt);
    }
};

TEST_F(BareFixture, UnhandledRequestsAnswerTheSdkDefaults)
{
    char text[] = "receiveVstEvents";
    char name[64] = "unchanged";
    VstPinProperties pin{};
    struct Case
    {
        VstInt32 opcode;
        void* ptr;
        VstIntPtr expected;
    };
    // Two answers differ from the virtual's own result: keysRequired() returns false, yet
    // effKeysRequired answers 1, and effConnectInput answers 1 although inputConnected() returns
    // nothing. The null entries for effProcessEvents, effString2Parameter and effCanDo check that
    // a missing pointer gives 0.
    const Case cases[] = {
        {effCanDo, text, 0},
        {effGetVstVersion, nullptr, 2200},
        {effKeysRequired, nullptr, 1},
        {effGetPlugCategory, nullptr, kPlugCategUnknown},
        {effGetTailSize, nullptr, 0},
        {effCanBeAutomated, nullptr, 1},
        {effGetEffectName, name, 0},
        {effGetVendorString, name, 0},
        {effGetVendorVersion, nullptr, 0},
        {effGetInputProperties, &pin, 0},
        {effSetBypass, nullptr, 0},
        {effBeginSetProgram, nullptr, 0},
        {effIdle, nullptr, 0},
        {effProcessEvents, nullptr, 0},
        {effGetNumProgramCategories, nullptr, 1},
        {effConnectInput, nullptr, 1},
        {effString2Parameter, nullptr, 0},
        {effCanDo, nullptr, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dispatch(c.opcode, 0, 0, c.ptr), c.expected) << c.opcode;
    EXPECT_STREQ(name, "unchanged");
}

TEST_F(BareFixture, SynthFlagMakesTheCategorySynth)
{
    effect.isSynth();
    EXPECT_EQ(dispatch(effGetPlugCategory), kPlugCategSynth);
    effect.isSynth(false);
    effect.noTail();
    // Comparing the whole field also shows that isSynth(false) cleared its bit.
    EXPECT_EQ(record->flags, effFlagsNoSoundInStop);
}

TEST_F(BareFixture, SampleRateAndBlockSizeComeFromTheHostWhenItKnowsThem)
{
    // With no answer installed the effect falls back to its last known values, here the initial
    // 44100 and 1024.
    EXPECT_FLOAT_EQ(effect.updateSampleRate(), 44100.0f);
    EXPECT_EQ(effect.updateBlockSize(), 1024);
    host.answer = [](const FakeHost::Call& call) -> VstIntPtr
    {
        return call.opcode == audioMasterGetSampleRate  ? 48000
               : call.opcode == audioMasterGetBlockSize ? 512
                                                        : 0;
    };
    EXPECT_FLOAT_EQ(effect.updateSampleRate(), 48000.0f);
    EXPECT_EQ(effect.updateBlockSize(), 512);
    // The rate fetched from the host is stored as well as returned.
    EXPECT_FLOAT_EQ(effect.getSampleRate(), 48000.0f);
}

TEST_F(BareFixture, TimeInfoIsTheHostsRecordAskedWithTheFilter)
{
    VstTimeInfo time{};
    time.tempo = 120.0;
    time.flags = kVstTempoValid;
    EXPECT_EQ(effect.getTimeInfo(kVstTempoValid), nullptr);
    host.answer = [&](const FakeHost::Call& call) -> VstIntPtr
    {
        // The callback answers an integer, so the record's address travels as a VstIntPtr.
        return call.opcode == audioMasterGetTime ? reinterpret_cast<VstIntPtr>(&time) : 0;
    };
    EXPECT_EQ(effect.getTimeInfo(kVstTempoValid | kVstPpqPosValid), &time);
    EXPECT_EQ(host.callsOf(audioMasterGetTime).back().value, kVstTempoValid | kVstPpqPosValid);
}

TEST_F(BareFixture, HostHelpersSendTheirRequests)
{
    host.answer = [](const FakeHost::Call&) -> VstIntPtr
    {
        return 1;
    };
    EXPECT_TRUE(effect.beginEdit(3));
    EXPECT_TRUE(effect.endEdit(3));
    EXPECT_TRUE(effect.updateDisplay());
    EXPECT_TRUE(effect.ioChanged());
    VstEvents events{};
    EXPECT_TRUE(effect.sendVstEventsToHost(&events));
    char query[] = "sendVstTimeInfo";
    EXPECT_TRUE(effect.canHostDo(query));
    // Same order as the calls above; the last two checks rely on beginEdit at 0 and
    // sendVstEventsToHost at 4.
    const VstInt32 expected[] = {audioMasterBeginEdit,     audioMasterEndEdit,
                                 audioMasterUpdateDisplay, audioMasterIOChanged,
                                 audioMasterProcessEvents, audioMasterCanDo};
    // Stops on a count mismatch, since the loop indexes expected by the number of recorded calls.
    ASSERT_EQ(host.calls.size(), std::size(expected));
    for (std::size_t i = 0; i < host.calls.size(); ++i)
        EXPECT_EQ(host.calls[i].opcode, expected[i]);
    EXPECT_EQ(host.calls[0].index, 3);
    EXPECT_EQ(host.calls[4].ptr, &events);
}

TEST_F(BareFixture, HostVendorStringIsTerminatedWhenTheHostFillsTheBuffer)
{
    host.answer = [](const FakeHost::Call& call) -> VstIntPtr
    {
        std::memset(call.ptr, 'A', kVstMaxVendorStrLen);
        return 1;
    };
    char text[kVstMaxVendorStrLen + 8];
    // The host writes the full permitted length without a terminator, and the 'Z' fill leaves no
    // stray zero behind it. strlen can give kVstMaxVendorStrLen - 1 only if the last permitted
    // byte was overwritten with the terminator.
    std::memset(text, 'Z', sizeof text);
    EXPECT_TRUE(effect.getHostVendorString(text));
    EXPECT_EQ(std::strlen(text), static_cast<std::size_t>(kVstMaxVendorStrLen - 1));
    EXPECT_FALSE(effect.getHostProductString(nullptr));
}

TEST_F(BareFixture, KeysReachTheEditorOnlyWhenThereIsOne)
{
    EXPECT_EQ(dispatch(effEditKeyDown, 'a', 0, nullptr, 0.0f), 0);
}

// The gain test effect through its record, as a host sees it.
struct GainFixture : ::testing::Test
{
    FakeHost host;
    GainTestPlugin* plugin = new GainTestPlugin(FakeHost::callback);
    AEffect* record = plugin->getAeffect();

    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                       void* ptr = nullptr, float opt = 0.0f)
    {
        return record->dispatcher(record, opcode, index, value, ptr, opt);
    }
    // effClose deletes the plugin, so there is no delete here. It runs in the destructor body,
    // while host still exists.
    ~GainFixture() override { dispatch(effClose); }
};

TEST_F(GainFixture, NamesAndIdentityAreAnswered)
{
    char text[256] = {};
    EXPECT_EQ(dispatch(effGetEffectName, 0, 0, text), 1);
    EXPECT_STREQ(text, "GainTest");
    EXPECT_EQ(dispatch(effGetVendorVersion), 1000);
    EXPECT_EQ(record->uniqueID, CCONST('R', 'G', 't', 'p'));
    EXPECT_EQ(record->flags, effFlagsCanReplacing | effFlagsProgramChunks);
    char query[] = "2in2out";
    EXPECT_EQ(dispatch(effCanDo, 0, 0, query), 1);
    EXPECT_EQ(dispatch(effGetProgramNameIndexed, 1, 0, text), 1);
    EXPECT_STREQ(text, "Half Inverted");
    EXPECT_EQ(dispatch(effGetProgramNameIndexed, 2, 0, text), 0);
}

TEST_F(GainFixture, ProcessReplacingAppliesTheProgramsGain)
{
    dispatch(effSetProgram, 0, 1); // gain 0.5, inverted
    float left[3] = {1.0f, -0.5f, 0.25f}, right[3] = {0.0f, 2.0f, 4.0f};
    // Program 1 multiplies by -0.5, so 1.0 becomes -0.5 and 4.0 becomes -2.0. Starting at 9
    // exposes a call that adds instead of replacing: it would leave 8.5, not -0.5.
    float outLeft[3] = {9, 9, 9}, outRight[3] = {9, 9, 9};
    float* in[2] = {left, right};
    float* out[2] = {outLeft, outRight};
    record->processReplacing(record, in, out, 3);
    const float expectedLeft[3] = {-0.5f, 0.25f, -0.125f}, expectedRight[3] = {0.0f, -1.0f, -2.0f};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(outLeft[i], expectedLeft[i]);
        EXPECT_FLOAT_EQ(outRight[i], expectedRight[i]);
    }
    record->process(record, in, out, 3); // accumulates the same again
    // -2.0 left by the replacing call plus another -2.0.
    EXPECT_FLOAT_EQ(outRight[2], -4.0f);
}

TEST_F(GainFixture, ChunkRejectsWrongSizesAndTags)
{
    void* data = nullptr;
    const VstIntPtr size = dispatch(effGetChunk, 0, 0, &data);
    ASSERT_EQ(size, GainTestPlugin::bankChunkBytes);
    // Copied because the test did not allocate the memory behind data and needs bytes it may
    // change.
    std::vector<unsigned char> bank(static_cast<const unsigned char*>(data),
                                    static_cast<const unsigned char*>(data) + size);
    // Each attempt spoils one thing: a size one byte short, then a bank sent as a program (index
    // 1), then an altered first byte with size and index correct.
    EXPECT_EQ(dispatch(effSetChunk, 0, size - 1, bank.data()), 0);
    EXPECT_EQ(dispatch(effSetChunk, 1, size, bank.data()), 0); // a bank is no program
    bank[0] ^= 0xFF;
    EXPECT_EQ(dispatch(effSetChunk, 0, size, bank.data()), 0);
}

} // namespace
} // namespace Tessera
