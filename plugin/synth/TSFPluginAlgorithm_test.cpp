/*
 * Runs short buffers through the gain, metering and block-splitting stages of a plugin algorithm
 * and compares exact samples and peaks. Most tests build a `Doubler`, set the block size, switch
 * on the stage under test, process and then look at both sides. Input gain is written back into
 * the caller's input buffer, so the input samples are results too, and a second pass that needs
 * the original signal takes fresh buffers.
 */
#include "synth/TSFPluginAlgorithm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Tessera
{
namespace
{

/** Doubles every sample on its way from input to output. */
class Doubler : public TSFPluginAlgorithm
{
public:
    Doubler(int inputs, int outputs) : TSFPluginAlgorithm(nullptr, 44100.0f, inputs, outputs) {}

protected:
    // Walks the output channels, so it needs at least as many non-null inputs as there are
    // outputs.
    void processAudio(float** inputs, float** outputs, int frames) override
    {
        for (int c = 0; c < getOutputCount(); ++c)
            for (int i = 0; i < frames; ++i)
                outputs[c][i] = 2.0f * inputs[c][i];
    }
};

// Owns the samples in `data` and offers them as the `float**` the algorithm takes. `pointers` aim
// into those vectors, so resizing a channel afterwards would leave its pointer stale.
struct Buffers
{
    Buffers(int channels, int frames, float value)
        : data(std::size_t(channels), std::vector<float>(std::size_t(frames), value))
    {
        for (auto& channel : data)
            pointers.push_back(channel.data());
    }
    std::vector<std::vector<float>> data;
    std::vector<float*> pointers;
};

} // namespace

TEST(TSFPluginAlgorithm, GainsInDecibelsScaleInputsInPlaceAndSwitchTheStage)
{
    Doubler algorithm(3, 3);
    ASSERT_TRUE(algorithm.setBlockSize(4));
    // Factors are 10^(dB/20): 20, 0 and -20 dB give 10, 1 and 0.1, which turn 0.5 into 5, 0.5 and
    // 0.05.
    const float decibels[3] = {20.0f, 0.0f, -20.0f};
    algorithm.setInputGains(decibels, 3, true);
    EXPECT_TRUE(algorithm.isInputGainOn());

    Buffers in(3, 4, 0.5f), out(3, 4, 0.0f);
    algorithm.processReplacing(in.pointers.data(), out.pointers.data(), 4);
    EXPECT_FLOAT_EQ(in.data[0][3], 5.0f);
    EXPECT_FLOAT_EQ(in.data[1][3], 0.5f);
    EXPECT_FLOAT_EQ(in.data[2][3], 0.05f) << "the last odd channel alone";
    EXPECT_FLOAT_EQ(out.data[0][0], 10.0f);

    // Linear factors of 1 on every channel switch the stage off again.
    const float unity[3] = {1.0f, 1.0f, 1.0f};
    algorithm.setInputGains(unity, 3, false);
    EXPECT_FALSE(algorithm.isInputGainOn());
    const float one[1] = {0.5f};
    algorithm.setOutputGains(one, 1, false);
    EXPECT_TRUE(algorithm.isOutputGainOn());
    Buffers in2(3, 4, 0.5f), out2(3, 4, 0.0f);
    algorithm.processReplacing(in2.pointers.data(), out2.pointers.data(), 4);
    // 0.5 is doubled to 1 and then halved by the output gain.
    EXPECT_FLOAT_EQ(out2.data[0][0], 0.5f);
    EXPECT_FLOAT_EQ(out2.data[1][0], 1.0f) << "only the first channel's gain was given";
}

TEST(TSFPluginAlgorithm, PeaksGrowWithMagnitudesUntilReset)
{
    Doubler algorithm(2, 2);
    ASSERT_TRUE(algorithm.setBlockSize(8));
    algorithm.setMetering(true);
    Buffers in(2, 8, 0.0f), out(2, 8, 0.0f);
    // The largest magnitude is negative here, so a peak taken from signed values would miss it.
    in.data[0][5] = -0.75f;
    in.data[1][2] = 0.25f;
    algorithm.processReplacing(in.pointers.data(), out.pointers.data(), 8);
    EXPECT_TRUE(algorithm.getMeterUpdated());
    EXPECT_FLOAT_EQ(algorithm.getInputPeak(0), 0.75f);
    EXPECT_FLOAT_EQ(algorithm.getInputPeak(1), 0.25f);
    EXPECT_FLOAT_EQ(algorithm.getOutputPeak(0), 1.5f);

    Buffers quiet(2, 8, 0.1f);
    algorithm.processReplacing(quiet.pointers.data(), out.pointers.data(), 8);
    EXPECT_FLOAT_EQ(algorithm.getInputPeak(0), 0.75f) << "peaks only grow";

    // Resets the input side alone: the output peak survives, but the updated flag clears for both.
    algorithm.resetPeaks(true, false);
    EXPECT_EQ(algorithm.getInputPeak(0), 0.0f);
    EXPECT_FLOAT_EQ(algorithm.getOutputPeak(0), 1.5f);
    EXPECT_FALSE(algorithm.getMeterUpdated());
}

TEST(TSFPluginAlgorithm, GainWithoutMeteringLeavesPeaksAlone)
{
    Doubler algorithm(1, 1);
    ASSERT_TRUE(algorithm.setBlockSize(4));
    const float gain[1] = {3.0f};
    algorithm.setInputGains(gain, 1, false);
    Buffers in(1, 4, 1.0f), out(1, 4, 0.0f);
    algorithm.processReplacing(in.pointers.data(), out.pointers.data(), 4);
    EXPECT_FLOAT_EQ(out.data[0][0], 6.0f);
    EXPECT_EQ(algorithm.getInputPeak(0), 0.0f);
    EXPECT_FALSE(algorithm.getMeterUpdated());
}

TEST(TSFPluginAlgorithm, AccumulatingProcessAddsEveryBlockSizedPiece)
{
    Doubler algorithm(2, 2);
    ASSERT_TRUE(algorithm.setBlockSize(4));
    Buffers in(2, 10, 0.25f), out(2, 10, 1.0f);
    // Ten frames at block size 4 run as 4, 4 and 2. This sample ends the short last piece: 1 + 2 *
    // 1 = 3.
    in.data[1][9] = 1.0f;
    algorithm.process(in.pointers.data(), out.pointers.data(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ(out.data[0][std::size_t(i)], 1.5f) << i;
    EXPECT_FLOAT_EQ(out.data[1][9], 3.0f);
}

TEST(TSFPluginAlgorithm, ClampsHostEventOffsetsToTheBlock)
{
    struct Event
    {
        std::int32_t deltaFrames;
    };
    struct Events
    {
        std::int32_t numEvents;
        Event* events[3];
    };
    // In a block of 512 the last valid offset is 511, so 511 stays and 4000 is pulled back to it.
    Event a{5}, b{511}, c{4000};
    Events events{3, {&a, &b, &c}};
    Doubler algorithm(2, 2);
    ASSERT_TRUE(algorithm.setBlockSize(512));
    algorithm.clampEventOffsets(&events);
    EXPECT_EQ(a.deltaFrames, 5);
    EXPECT_EQ(b.deltaFrames, 511);
    EXPECT_EQ(c.deltaFrames, 511);
}

TEST(TSFPluginAlgorithm, MissingChannelOfAPairLeavesTheOtherMetered)
{
    // Uses the base class itself, because `Doubler` would read through the null input.
    TSFPluginAlgorithm algorithm(nullptr, 44100.0f, 2, 2);
    ASSERT_TRUE(algorithm.setBlockSize(4));
    algorithm.setMetering(true);
    const float gains[2] = {2.0f, 2.0f};
    algorithm.setInputGains(gains, 2, false);
    std::vector<float> right(4, 0.5f);
    float* inputs[2] = {nullptr, right.data()};
    std::vector<float> out0(4), out1(4);
    float* outputs[2] = {out0.data(), out1.data()};
    algorithm.processReplacing(inputs, outputs, 4);
    EXPECT_FLOAT_EQ(right[0], 1.0f);
    EXPECT_FLOAT_EQ(algorithm.getInputPeak(1), 1.0f);
    EXPECT_EQ(algorithm.getInputPeak(0), 0.0f);
}

} // namespace Tessera
