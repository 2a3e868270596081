/*
 * Checks the resonant low-pass filter by running audio through it and comparing the output with an
 * analytic bilinear design. The fixture wires a scripted source to the filter's eleven inputs, so
 * a test first sends control events and then pushes blocks through in place. The remaining tests
 * cover the upper limit on the cutoff, the behaviour before any event arrives, and the input
 * layout of this filter kind.
 */
#include "synth/SynthResFilter.h"

#include "synth/testing/FilterResponse.h"
#include "synth/testing/SynthTestRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace Tessera
{
using testing::BilinearResponse;
using testing::ScriptedSource;
using testing::SynthTestRig;

namespace
{

constexpr float fs = 48000.0f;

// These are input indices, not values of the filter's `Control` enum. This kind has no filter type
// input, so Env Amount sits at 4 here although its control value is 5.
enum Input
{
    hpFrequency = 0,
    lpFrequency = 1,
    resonance = 2,
    slope = 3,
    envAmount = 4,
    envModulation = 5,
    bypass = 10,
};

// Turns a frequency into the control value that selects it, on a logarithmic scale where 0 is the
// lowest frequency and 1 is 990 times that. At 48 kHz, 2000 Hz gives ln(2000 / 22.05) / ln(990),
// about 0.653.
float valueForFrequency(double hz)
{
    const double lowest = 2.0 * std::min(11025.0, 0.2475 * fs) * 0.001; // 22.05 Hz here
    return float(std::log(hz / lowest) / std::log(990.0));
}

class ResFilterRig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        controls = rig.scripted(11);
        filter = rig.make<SynthResFilter>();
        ASSERT_NE(filter, nullptr);
        for (int i = 0; i < 11; ++i)
            ASSERT_EQ(controls->connect(i, filter, i), Result::ok);
        ASSERT_TRUE(rig.start(fs, 256));
    }

    // Takes the samples by value because the filter overwrites them, and feeds at most 256 at a
    // time, the block size the rig was started with.
    std::vector<float> runAll(std::vector<float> samples)
    {
        for (int start = 0; start < int(samples.size()); start += 256)
            EXPECT_EQ(filter->deliverInput(0, samples.data() + start,
                                           std::min(256, int(samples.size()) - start), fs),
                      Result::ok);
        return samples;
    }

    SynthTestRig rig;
    ScriptedSource* controls = nullptr;
    SynthResFilter* filter = nullptr;
};

} // namespace

TEST_F(ResFilterRig, HighPassStageAndLowPassSlopesMatchTheBilinearDesign)
{
    struct Case
    {
        double highPass; // 0: stage off
        double lowPass;
        int slope;
        double resonance;
    };
    const Case cases[] = {{0.0, 2000.0, 0, 0.0},
                          {0.0, 2000.0, 1, 0.3},
                          {0.0, 500.0, 2, 0.6},
                          {100.0, 5000.0, 1, 0.0},
                          {50.0, 12000.0, 2, 0.4}};
    const BilinearResponse design{fs};
    for (const Case& c : cases)
    {
        controls->send(hpFrequency, 0, c.highPass > 0 ? valueForFrequency(c.highPass) : 0.0f);
        controls->send(lpFrequency, 0, valueForFrequency(c.lowPass));
        controls->send(resonance, 0, float(c.resonance));
        // Slopes 0, 1 and 2 are sent as 0, 0.5 and 1.
        controls->send(slope, 0, float(c.slope) * 0.5f);
        controls->send(bypass, 0, 1.0f); // clears the previous case's states
        controls->send(bypass, 0, 0.0f);
        std::vector<float> impulse(32768, 0.0f);
        impulse[0] = 1.0f;
        const std::vector<float> h = runAll(impulse);

        // Q grows with the square of the resonance control: 0 gives 0.707, 0.3 about 1.06 and 0.6
        // about 3.58.
        const double q = 0.707 * std::pow(90.5233383178711, c.resonance * c.resonance);
        const double gain = testing::resonanceGain(q);
        for (double f : {30.0, 80.0, 150.0, 400.0, 1000.0, 1900.0, 2000.0, 2100.0, 6000.0, 15000.0})
        {
            double expected = design.secondOrder(f, c.lowPass, q, gain, false);
            if (c.slope == 1)
                expected *= design.firstOrder(f, c.lowPass, false);
            if (c.slope == 2)
                expected *= design.secondOrder(f, c.lowPass, q, gain, false);
            if (c.highPass > 0)
                expected *= design.firstOrder(f, c.highPass, true);
            const double measured = testing::measuredMagnitude(h, f, fs);
            // The relative part allows 0.2 percent; the absolute part keeps the check meaningful
            // deep in the stop band, where the expected magnitude nears zero.
            EXPECT_NEAR(measured, expected, 0.002 * expected + 1e-6)
                << "case hp " << c.highPass << " lp " << c.lowPass << " slope " << c.slope << " at "
                << f << " Hz";
        }
    }
}

// Full cutoff alone is about 21.8 kHz, so the envelope has to push the target up to the limit of
// 23.76 kHz. The warp is pi * f / fs, which makes the limit pi * 0.495, just below pi / 2 where
// the tangent diverges.
TEST_F(ResFilterRig, TargetIsHeldAt0495TimesTheSampleRate)
{
    std::vector<float> block(8, 0.0f);
    controls->send(lpFrequency, 0, 1.0f);
    controls->send(envAmount, 0, 1.0f);
    controls->send(envModulation, 0, 0.5f);
    runAll(block);
    EXPECT_FLOAT_EQ(filter->targetWarp(), float(2.0 * std::numbers::pi * 0.2475));
}

TEST(SynthResFilter, StartsStableBeforeAnyEvent)
{
    SynthTestRig rig;
    auto* filter = rig.make<SynthResFilter>();
    ASSERT_TRUE(rig.start(44100.0f, 512));
    std::vector<float> block(512, 0.0f);
    block[0] = 1.0f;
    for (int b = 0; b < 40; ++b)
    {
        ASSERT_EQ(filter->deliverInput(0, block.data(), 512, 44100.0f), Result::ok);
        // The block held the filter's output, so it is cleared to make the next input silence.
        std::fill(block.begin(), block.end(), 0.0f);
    }
    ASSERT_EQ(filter->deliverInput(0, block.data(), 512, 44100.0f), Result::ok);
    // A NaN fails this comparison too, so an unstable start cannot slip through.
    for (float x : block)
        ASSERT_LT(std::abs(x), 1e-6f) << "the impulse response dies away";
}

TEST(SynthResFilterSetUp, HasNoFilterTypeInputAndElevenInputs)
{
    SynthResFilter filter;
    ASSERT_EQ(filter.getInputCount(), 11);
    EXPECT_STREQ(filter.inputDescriptor(4).name, "Env Amount");
    EXPECT_STREQ(filter.inputDescriptor(10).name, "Bypass");
    EXPECT_TRUE(filter.isHighPassOn());
}

} // namespace Tessera
