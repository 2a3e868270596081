/*
 * Drives a whole effect through its AEffect dispatcher and process pointers, as a host would, with
 * a small fake host answering its callbacks. The fixture resets that host, makes a fresh instance
 * for each test and lets the test resume it when audio is needed. The tests cover identity and
 * displays, bypass, metering, tempo sync, bounded output, chunks, allocation and parameter
 * forwarding. The fake host is one static object, so a test sets its answers after the fixture's
 * reset and before the call that asks for them.
 */
#include "resonaut/ResonautPlugin.h"

#include "platform/vst2/pluginterfaces/vst2.x/aeffectx.h"
#include "resonaut/ResonautAlgorithm.h"
#include "resonaut/ResonautFactoryPrograms.h"
#include "resonaut/ResonautParameterIndex.h"
#include "synth/testing/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Tessera
{
namespace
{

namespace P = ResonautParameterIndex;

/** What the chain can give at most: the overdrive clips at 1.2; the damping filter's two
    stages (a 20 Hz high-pass and a low-pass that may sit close to the Nyquist frequency) each
    have an impulse response whose absolute sum is about 2; the output stage adds at most 6 dB
    (a factor 2). */
constexpr float pluginOutputBound = 1.2f * 2.0f * 2.0f * 2.0f;

/** A host for one test at a time: version 2400, 44.1 kHz, both pins of each side
    connected, time information with a tempo when asked to give it. */
struct TestHost
{
    bool giveTimeInfo = false;
    bool tempoValid = true;
    double tempo = 128.0;
    int timeRequests = 0;
    VstTimeInfo timeInfo{};

    // A single static object, because the callback is a plain function pointer and has no argument
    // that leads back to the test.
    static TestHost& state()
    {
        static TestHost host;
        return host;
    }

    static VstIntPtr callback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
    {
        TestHost& host = state();
        switch (opcode)
        {
        case audioMasterVersion:
            return 2400;
        case audioMasterGetSampleRate:
            return 44100;
        case audioMasterGetTime:
            // Counted before the refusal below, so a request shows up even when the host gives no
            // time information.
            ++host.timeRequests;
            if (!host.giveTimeInfo)
                return 0;
            // Cleared on each request so that nothing stays from the previous answer. The effect
            // gets a pointer to this member, which stays valid after the callback returns.
            host.timeInfo = VstTimeInfo{};
            host.timeInfo.sampleRate = 44100.0;
            host.timeInfo.tempo = host.tempo;
            host.timeInfo.flags = host.tempoValid ? kVstTempoValid : 0;
            return reinterpret_cast<VstIntPtr>(&host.timeInfo);
        default:
            return 0; // pins: 0 means connected
        }
    }
};

class ResonautPluginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before make(), since the effect can already call the host while it is
        // constructed and initialised.
        TestHost::state() = TestHost{};
        plugin = make();
        ASSERT_NE(plugin, nullptr);
        effect = plugin->getAeffect();
    }

    static std::unique_ptr<ResonautPlugin> make()
    {
        auto p = std::make_unique<ResonautPlugin>(&TestHost::callback);
        // Never the user's preference store.
        p->setRegistryFactory([]() -> QLRegistry* { return nullptr; });
        // A failed set-up becomes a null pointer, which stops the test at the assertion in SetUp.
        if (failed(p->initialise()))
            return nullptr;
        return p;
    }

    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                       void* ptr = nullptr, float opt = 0.0f)
    {
        return effect->dispatcher(effect, opcode, index, value, ptr, opt);
    }

    std::string text(VstInt32 opcode, VstInt32 index = 0)
    {
        // Zeroed first, so an opcode that writes nothing yields an empty string.
        char buffer[256] = {};
        dispatch(opcode, index, 0, buffer);
        return buffer;
    }

    // The sample rate and block size are set before the mains are switched on, the order in which
    // a host prepares an effect for processing.
    void resume(int blockSize = 512)
    {
        dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
        dispatch(effSetBlockSize, 0, blockSize);
        dispatch(effMainsChanged, 0, 1);
    }

    std::unique_ptr<ResonautPlugin> plugin;
    AEffect* effect = nullptr;
};

TEST_F(ResonautPluginTest, ReportsItsIdentityLayoutAndCounts)
{
    EXPECT_EQ(effect->magic, kEffectMagic);
    EXPECT_EQ(effect->uniqueID, VstInt32(fourCC("QRsn")));
    EXPECT_EQ(effect->numInputs, 2);
    EXPECT_EQ(effect->numOutputs, 2);
    // Only the 21 host parameters count here, not the 33 a program holds.
    EXPECT_EQ(effect->numParams, 21);
    EXPECT_EQ(effect->numPrograms, 19);
    EXPECT_TRUE(effect->flags & effFlagsCanReplacing);
    EXPECT_TRUE(effect->flags & effFlagsProgramChunks);
    EXPECT_TRUE(effect->flags & effFlagsCanMono);
    EXPECT_TRUE(effect->flags & effFlagsHasEditor);
    EXPECT_EQ(text(effGetEffectName), "Resonaut");
    EXPECT_EQ(text(effGetProductString), "QUILLON Resonaut");
    EXPECT_EQ(text(effGetVendorString), "Quillon");
    EXPECT_EQ(dispatch(effGetVstVersion), 2200);
}

TEST_F(ResonautPluginTest, AnswersCapabilitiesFromTheEmbeddedConfiguration)
{
    // In VST 2, 1 means yes, -1 means no and 0 means not known. The plural "receiveVstMidiEvents"
    // is refused outright, while the singular form is merely unknown.
    const struct
    {
        const char* query;
        VstIntPtr answer;
    } cases[] = {
        {"1in1out", 1},
        {"1in2out", 1},
        {"2in1out", -1},
        {"2in2out", 1},
        {"2in4out", -1},
        {"8in8out", -1},
        {"receiveVstEvents", 1},
        {"receiveVstMidiEvents", -1},
        {"receiveVstMidiEvent", 0},
        {"noRealTime", 0},
        {"sendVstTimeInfo", 0},
    };
    for (const auto& c : cases)
    {
        // The dispatcher takes a pointer to non-const data, so the literal is copied into a
        // writable buffer. The longest query has 20 characters and fits easily.
        char query[64];
        std::strcpy(query, c.query);
        EXPECT_EQ(dispatch(effCanDo, 0, 0, query), c.answer) << c.query;
    }
}

TEST_F(ResonautPluginTest, HostSeesParameterNamesUnitsAndDisplays)
{
    EXPECT_EQ(text(effGetParamName, P::inLevel), "In Level: ");
    EXPECT_EQ(text(effGetParamLabel, P::inLevel), "dB");
    EXPECT_EQ(text(effGetParamDisplay, P::inLevel), "+0");
    EXPECT_EQ(text(effGetParamName, P::cutOff), "CutOff");
    EXPECT_EQ(text(effGetParamLabel, P::cutOff), "Hz");
    EXPECT_EQ(text(effGetParamDisplay, P::cutOff), " 1000");
    EXPECT_EQ(text(effGetParamDisplay, P::lfoDivisor), " 1/ 1");
    EXPECT_EQ(text(effGetParamName, P::spare), "");
    // The spare parameter has no name, yet it still answers with a plain number.
    EXPECT_EQ(text(effGetParamDisplay, P::spare), "0.000000");
    EXPECT_NEAR(effect->getParameter(effect, P::cutOff), 0.5530f, 1e-4f);
    // 0 dB on a linear scale from -96 to +6 dB: (0 + 96) / 102 is about 0.941.
    EXPECT_NEAR(effect->getParameter(effect, P::inLevel), 96.0f / 102.0f, 1e-6f);
}

TEST_F(ResonautPluginTest, ListsTheFactoryProgramsByName)
{
    const auto& rows = ResonautFactoryPrograms::rows();
    for (int n = 0; n < 19; ++n)
        EXPECT_EQ(text(effGetProgramNameIndexed, n), rows[std::size_t(n)].name);
    char name[64] = {};
    // The programs are numbered 0 to 18, so 19 is the first index past the end.
    EXPECT_EQ(dispatch(effGetProgramNameIndexed, 19, 0, name), 0);
    dispatch(effSetProgram, 0, 1);
    EXPECT_EQ(text(effGetProgramName), "Data Entry");
    EXPECT_EQ(text(effGetParamDisplay, P::inLevel), "-0");
    EXPECT_EQ(text(effGetParamDisplay, P::lfoDivisor), " 1/16");
}

TEST_F(ResonautPluginTest, BypassGivesTheInputSampleForSample)
{
    dispatch(effSetProgram, 0, 18); // "Zapper": drive 100 %, resonance
    resume();
    EXPECT_EQ(dispatch(effSetBypass, 0, 1), 1);
    // The outputs start at 9, a value the input never takes, so a bypass that wrote nothing would
    // be noticed.
    std::vector<float> left(512), right(512), outLeft(512, 9.0f), outRight(512, 9.0f);
    for (int i = 0; i < 512; ++i)
    {
        left[std::size_t(i)] = std::sin(0.01f * float(i));
        // Steps from 0.5 down to -0.1 and repeats every 7 frames. It differs from the left sine,
        // so swapped channels would fail the comparison.
        right[std::size_t(i)] = 0.5f - float(i % 7) * 0.1f;
    }
    float* in[2] = {left.data(), right.data()};
    float* out[2] = {outLeft.data(), outRight.data()};
    for (int block = 0; block < 3; ++block)
    {
        effect->processReplacing(effect, in, out, 512);
        EXPECT_EQ(outLeft, left);
        EXPECT_EQ(outRight, right);
    }
    // The accumulating call adds the input.
    std::fill(outLeft.begin(), outLeft.end(), 1.0f);
    effect->process(effect, in, out, 512);
    // Exact equality is fair here, because the bypass does the same single float addition. Only
    // the left output was refilled with 1, so only that side is checked.
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ(outLeft[std::size_t(i)], 1.0f + left[std::size_t(i)]);

    // Off again: the effect changes the sound.
    EXPECT_EQ(dispatch(effSetBypass, 0, 0), 1);
    effect->processReplacing(effect, in, out, 512);
    EXPECT_NE(outLeft, left);
}

TEST_F(ResonautPluginTest, HistoryAndMetersAreFedOnlyWhileTheEditorIsOpen)
{
    resume();
    std::vector<float> left(512, 0.1f), right(512, -0.1f), outLeft(512), outRight(512);
    float* in[2] = {left.data(), right.data()};
    float* out[2] = {outLeft.data(), outRight.data()};
    ResonautAlgorithm* algorithm = plugin->getResonautAlgorithm();
    ASSERT_NE(algorithm, nullptr);
    // Asks the algorithm for its history start pointer. The tests below compare addresses, not
    // contents: the pointer moves on by one float per recorded frame.
    const auto oldest = [&]
    {
        const float* start = nullptr;
        algorithm->command(ResonautAlgorithm::commandHistory, &start, sizeof start);
        return start;
    };
    const float* before = oldest();
    effect->processReplacing(effect, in, out, 512);
    EXPECT_EQ(oldest(), before);
    EXPECT_EQ(algorithm->getInputPeak(0), 0.0f);

    // The flag alone stands in for an open window; the effect reads it at the start of the next
    // process call.
    plugin->setStateFlags(TSFAudioEffectX::stateEditorOpen);
    effect->processReplacing(effect, in, out, 512);
    // One block of 512 frames moves the start by 512.
    EXPECT_EQ(oldest(), before + 512);
    EXPECT_FLOAT_EQ(algorithm->getInputPeak(0), 0.1f);

    plugin->clearStateFlags(TSFAudioEffectX::stateEditorOpen);
    // Clears the 0.1 peak from the block before; otherwise the zero expected below could not show
    // that metering has stopped.
    algorithm->resetPeaks(true, true);
    // Uses the accumulating call, so that both process entry points are seen to follow the flag.
    effect->process(effect, in, out, 512);
    EXPECT_EQ(oldest(), before + 512);
    EXPECT_EQ(algorithm->getInputPeak(0), 0.0f);
}

TEST_F(ResonautPluginTest, SelectingASyncedProgramTakesTheHostTempo)
{
    TestHost::state().giveTimeInfo = true;
    TestHost::state().tempo = 128.0;
    dispatch(effSetProgram, 0, 4); // "Fall Out": LFOSync 2
    // Choosing the program is enough to make the effect ask for the tempo; no block is processed
    // first.
    EXPECT_GT(TestHost::state().timeRequests, 0);
    EXPECT_EQ(text(effGetParamDisplay, P::lfoSpeed), "128");
    EXPECT_EQ(text(effGetParamDisplay, P::lfoSync), "2");
}

TEST_F(ResonautPluginTest, SyncWithoutHostTimeInformationShowsOne)
{
    TestHost::state().giveTimeInfo = false;
    effect->setParameter(effect, P::lfoSync, 0.5f); // 1 on 0..2
    EXPECT_EQ(text(effGetParamDisplay, P::lfoSync), "1");
    // With no host tempo to take, the speed display reads 120.
    EXPECT_EQ(text(effGetParamDisplay, P::lfoSpeed), "120");
}

TEST_F(ResonautPluginTest, EveryProgramProcessesNoiseToFiniteBoundedOutput)
{
    resume();
    std::vector<float> left(512), right(512), outLeft(512), outRight(512);
    float* in[2] = {left.data(), right.data()};
    float* out[2] = {outLeft.data(), outRight.data()};
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    std::uint32_t seed = 12345;
    for (int n = 0; n < 19; ++n)
    {
        dispatch(effSetProgram, 0, n);
        float peak = 0.0f;
        // 40 blocks of 512 are 20480 frames, or about 0.46 s at 44.1 kHz. The effect is not
        // suspended between programs, so the changes happen while it runs.
        for (int block = 0; block < 40; ++block)
        {
            for (int i = 0; i < 512; ++i)
            {
                seed = seed * 1664525u + 1013904223u;
                // The upper 24 bits fit a float exactly. They are scaled to -1 up to just below 1:
                // 0 gives -1 and 8388608 gives 0.
                left[std::size_t(i)] = float(seed >> 8) / float(1 << 23) - 1.0f;
                right[std::size_t(i)] = -left[std::size_t(i)];
            }
            effect->processReplacing(effect, in, out, 512);
            for (int i = 0; i < 512; ++i)
            {
                // Checked before the peak is updated, because a NaN loses every comparison in
                // std::max and would leave the peak looking normal.
                ASSERT_TRUE(std::isfinite(outLeft[std::size_t(i)])) << n;
                ASSERT_TRUE(std::isfinite(outRight[std::size_t(i)])) << n;
                peak = std::max({peak, std::fabs(outLeft[std::size_t(i)]),
                                 std::fabs(outRight[std::size_t(i)])});
            }
        }
        // The bound works out at 1.2 * 2 * 2 * 2 = 9.6. The lower limit on the next line catches a
        // program that falls silent.
        EXPECT_LT(peak, pluginOutputBound) << n;
        EXPECT_GT(peak, 1e-3f) << n;
    }
}

TEST_F(ResonautPluginTest, FreshInstanceChunksHaveTheDesignLengths)
{
    // Bank: outer header 12, bank header 12 + 20, name 17, 19 programs of 796 bytes plus
    // their names (250 bytes with their zeros). Program "Default": 12 + 12 + 24 + 4 + 8 and
    // 21 records of 36 bytes.
    void* data = nullptr;
    // Index 0 asks for the bank and index 1 for the current program. The bank sum is 61 + 15124 +
    // 250 = 15435.
    EXPECT_EQ(dispatch(effGetChunk, 0, 0, &data), 12 + 12 + 20 + 17 + 19 * 796 + 250);
    EXPECT_EQ(dispatch(effGetChunk, 0, 0, &data), 15435);
    // Taking the 12-byte outer header and the 8 bytes of "Default" with its zero from 816 leaves
    // 796, the size each program has in the bank. The 21 records are the host parameters; the
    // internal ones are not stored.
    EXPECT_EQ(dispatch(effGetChunk, 1, 0, &data), 12 + 12 + 24 + 4 + 8 + 21 * 36);
    EXPECT_EQ(dispatch(effGetChunk, 1, 0, &data), 816);
}

TEST_F(ResonautPluginTest, ChunkCarriesProgramsToAnotherInstance)
{
    dispatch(effSetProgram, 0, 3);
    effect->setParameter(effect, P::drive, 0.25f);
    char name[] = "Mine";
    dispatch(effSetProgramName, 0, 0, name);

    void* data = nullptr;
    const VstIntPtr length = dispatch(effGetChunk, 0, 0, &data);
    ASSERT_GT(length, 0);
    ASSERT_NE(data, nullptr);
    // Copied at once, because the chunk memory belongs to the effect and not to the host.
    const std::vector<char> bank(static_cast<char*>(data), static_cast<char*>(data) + length);

    auto other = make();
    ASSERT_NE(other, nullptr);
    AEffect* second = other->getAeffect();
    EXPECT_EQ(
        second->dispatcher(second, effSetChunk, 0, length, const_cast<char*>(bank.data()), 0.0f),
        length);
    // Program 3 is selected explicitly, so the checks do not depend on which program is current
    // after loading.
    second->dispatcher(second, effSetProgram, 0, 3, nullptr, 0.0f);
    char buffer[64] = {};
    second->dispatcher(second, effGetProgramName, 0, 0, buffer, 0.0f);
    EXPECT_STREQ(buffer, "Mine");
    EXPECT_FLOAT_EQ(second->getParameter(second, P::drive), 0.25f);
    second->dispatcher(second, effGetParamDisplay, P::drive, 0, buffer, 0.0f);
    EXPECT_STREQ(buffer, " 25");
}

TEST_F(ResonautPluginTest, HostProcessCallsAllocateNothingOnceResumed)
{
    dispatch(effSetProgram, 0, 12);
    resume();
    std::vector<float> left(512, 0.25f), right(512, -0.25f), outLeft(512), outRight(512);
    float* in[2] = {left.data(), right.data()};
    float* out[2] = {outLeft.data(), outRight.data()};
    // Created after the buffers and the resume, whose allocations are allowed.
    testing::AllocationCounter counter;
    for (int block = 0; block < 100; ++block)
    {
        effect->processReplacing(effect, in, out, 512);
        // 300 frames, so a block shorter than the announced 512 is covered as well.
        effect->process(effect, in, out, 300);
    }
    EXPECT_EQ(counter.count(), 0u);
}

TEST_F(ResonautPluginTest, ParameterChangesReachTheAlgorithmAtOnce)
{
    ResonautAlgorithm* algorithm = plugin->getResonautAlgorithm();
    ASSERT_NE(algorithm, nullptr);
    effect->setParameter(effect, P::resonance, 0.7f);
    // No block is processed between setting and reading, so the value must have been sent within
    // the setParameter call itself.
    EXPECT_NEAR(algorithm->getSentValue(P::resonance), 0.7f, 1e-6f);
    effect->setParameter(effect, P::outLevel, 0.0f);
    EXPECT_EQ(algorithm->getOutputLevel(), -96.0f);
    // Out of range indices change nothing.
    effect->setParameter(effect, 40, 0.3f);
    // 40 lies past the 33 parameters of a program and -3 below the first; reading such an index
    // gives 0.
    effect->setParameter(effect, -3, 0.3f);
    EXPECT_EQ(effect->getParameter(effect, 40), 0.0f);
}

} // namespace
} // namespace Tessera
