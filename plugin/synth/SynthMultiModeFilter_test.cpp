/*
 * Drives the filter with scripted control events and compares its samples and state with results
 * worked out separately. The response tests measure an impulse against the bilinear design; the
 * glide tests count the 120 Hz steps and compare sample by sample with a model written out below;
 * the pair test sets processPair against filters run alone. Cutoffs are compared as warps, pi x f
 * / fs. Filter state carries over from one run to the next, so a test that needs a settled cutoff
 * first runs silence through the filter.
 */
#include "synth/SynthMultiModeFilter.h"

#include "synth/testing/FilterResponse.h"
#include "synth/testing/SynthTestRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <ostream>
#include <random>
#include <utility>
#include <vector>

namespace Tessera
{
using testing::BilinearResponse;
using testing::ScriptedSource;
using testing::SynthTestRig;

namespace
{

constexpr float fs = 44100.0f;

// The numbers are those of the filter's inputs, and the fixture gives each input the source output
// of the same number; 7 to 10 are not used here.
enum Input
{
    hpFrequency = 0,
    lpFrequency = 1,
    resonance = 2,
    slope = 3,
    filterType = 4,
    envAmount = 5,
    envModulation = 6,
    bypass = 11,
};

/** The control value that sets a cutoff of `hz`: f = 990^v * 2 * min(11025, 0.2475 fs) / 1000. */
float valueForFrequency(double hz, double sampleRate = fs)
{
    // At 44.1 kHz the smaller bound is 0.2475 fs = 10914.75, so v = 0 stands for 21.83 Hz and v =
    // 1 for 990 times that. 100 Hz gives ln(4.581) / ln(990) = 0.2206.
    const double lowest = 2.0 * std::min(11025.0, 0.2475 * sampleRate) * 0.001;
    return float(std::log(hz / lowest) / std::log(990.0));
}

double qForResonance(double r)
{
    // Resonance 0 gives Q 0.707 and 1 gives 64; squaring r keeps the lower half gentle, with about
    // 2.18 at 0.5.
    return 0.707 * std::pow(90.5233383178711, r * r);
}

class MultiModeRig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        controls = rig.scripted(12);
        filter = rig.make<SynthMultiModeFilter>();
        ASSERT_NE(filter, nullptr);
        for (int i = 0; i < 12; ++i)
            ASSERT_EQ(controls->connect(i, filter, i), Result::ok);
        ASSERT_TRUE(rig.start(fs, 512));
    }

    void run(std::vector<float>& samples, int offset, int frames)
    {
        ASSERT_EQ(filter->deliverInput(0, samples.data() + offset, frames, fs), Result::ok);
    }

    std::vector<float> runAll(std::vector<float> samples)
    {
        for (int start = 0; start < int(samples.size()); start += 512)
            run(samples, start, std::min(512, int(samples.size()) - start));
        return samples;
    }

    SynthTestRig rig;
    ScriptedSource* controls = nullptr;
    SynthMultiModeFilter* filter = nullptr;
};

struct ResponseCase
{
    bool highPass;
    int slope; // 0, 1, 2: 12, 18, 24 dB per octave
    double cutoff;
    double resonance;
};

void PrintTo(const ResponseCase& c, std::ostream* os)
{
    *os << (c.highPass ? "high-pass " : "low-pass ") << 12 + 6 * c.slope << " dB/oct at "
        << c.cutoff << " Hz, resonance " << c.resonance;
}

class SynthMultiModeFilterResponse : public MultiModeRig,
                                     public ::testing::WithParamInterface<ResponseCase>
{
};

} // namespace

TEST_P(SynthMultiModeFilterResponse, ImpulseResponseMatchesTheBilinearDesign)
{
    const ResponseCase c = GetParam();
    controls->send(lpFrequency, 0, valueForFrequency(c.cutoff));
    controls->send(resonance, 0, float(c.resonance));
    controls->send(slope, 0, float(c.slope) * 0.5f);
    controls->send(filterType, 0, c.highPass ? 1.0f : 0.0f);
    // At 120 Hz per sample one block covers 61440 Hz; the highest cutoff in the list, 8000 Hz,
    // needs 67 samples.
    std::vector<float> settle(512, 0.0f);
    runAll(settle); // the cutoff glides up from 0 on silence
    ASSERT_EQ(filter->glideWarp(), filter->targetWarp());

    std::vector<float> impulse(32768, 0.0f);
    impulse[0] = 1.0f;
    const std::vector<float> h = runAll(impulse);

    const BilinearResponse design{fs};
    const double q = qForResonance(c.resonance);
    const double gain = testing::resonanceGain(q);
    for (double ratio : {0.125, 0.25, 0.5, 0.8, 0.95, 1.0, 1.05, 1.25, 2.0, 4.0, 8.0})
    {
        const double f = c.cutoff * ratio;
        // Close to half the sample rate the comparison is left out: at a cutoff of 5000 Hz the
        // ratios 4 and 8 are skipped.
        if (f >= 0.45 * fs)
            continue;
        // One second-order stage gives 12 dB; 18 dB adds a first-order stage, and 24 dB a second
        // stage equal to the first, gain included.
        double expected = design.secondOrder(f, c.cutoff, q, gain, c.highPass);
        if (c.slope == 1)
            expected *= design.firstOrder(f, c.cutoff, c.highPass);
        if (c.slope == 2)
            expected *= design.secondOrder(f, c.cutoff, q, gain, c.highPass);
        const double measured = testing::measuredMagnitude(h, f, fs);
        // Allows 0.2 percent, plus a small fixed amount for frequencies where hardly anything
        // passes.
        EXPECT_NEAR(measured, expected, 0.002 * expected + 1e-6)
            << "at " << f << " Hz: " << 20 * std::log10(measured) << " dB against "
            << 20 * std::log10(expected) << " dB";
    }
}

INSTANTIATE_TEST_SUITE_P(
    SlopesCutoffsAndQ, SynthMultiModeFilterResponse,
    ::testing::Values(ResponseCase{false, 0, 1000.0, 0.0}, ResponseCase{false, 1, 1000.0, 0.0},
                      ResponseCase{false, 2, 1000.0, 0.0}, ResponseCase{false, 0, 200.0, 0.5},
                      ResponseCase{false, 2, 5000.0, 0.8}, ResponseCase{false, 1, 8000.0, 0.5},
                      ResponseCase{true, 0, 1000.0, 0.0}, ResponseCase{true, 1, 1000.0, 0.5},
                      ResponseCase{true, 2, 1000.0, 0.0}, ResponseCase{true, 0, 5000.0, 0.8},
                      ResponseCase{true, 2, 300.0, 0.5}, ResponseCase{true, 1, 200.0, 0.8}));

TEST_F(MultiModeRig, CutoffJumpFrom100HzTo10kHzGlidesIn83Samples)
{
    std::vector<float> silence(512, 0.0f);
    controls->send(lpFrequency, 0, valueForFrequency(100.0));
    // From warp 0, 100 Hz is less than one step away, so the glide ends at once.
    run(silence, 0, 64);
    ASSERT_EQ(filter->glideWarp(), filter->targetWarp());

    controls->send(lpFrequency, 0, valueForFrequency(10000.0));
    // 9900 Hz at 120 Hz per sample take 82.5 steps. After 82 the warp stands at 9940 Hz, and the
    // 83rd sample goes only the remaining 60 Hz, to land on the target.
    run(silence, 0, 82);
    const double warpPerHz = std::numbers::pi / fs;
    EXPECT_LT(filter->glideWarp(), filter->targetWarp());
    EXPECT_NEAR(filter->glideWarp() / warpPerHz, 100.0 + 82 * 120.0, 1.0);
    run(silence, 0, 1);
    EXPECT_EQ(filter->glideWarp(), filter->targetWarp());
    EXPECT_NEAR(filter->targetWarp() / warpPerHz, 10000.0, 1.0);

    controls->send(lpFrequency, 0, valueForFrequency(9450.0));
    run(silence, 0, 4);
    EXPECT_GT(filter->glideWarp(), filter->targetWarp()) << "550 Hz down takes 5 steps";
    EXPECT_NEAR(filter->glideWarp() / warpPerHz, 9520.0, 1.0);
    run(silence, 0, 1);
    EXPECT_EQ(filter->glideWarp(), filter->targetWarp());
}

TEST_F(MultiModeRig, BypassCycleRestartsFromSilentStates)
{
    controls->send(lpFrequency, 0, valueForFrequency(500.0));
    controls->send(resonance, 0, 0.9f); // rings for a long time
    std::vector<float> noise(1024);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    for (float& x : noise)
        x = uniform(random);
    // The result is dropped: this only fills the filter's states, and noise keeps its raw samples
    // for the comparison below.
    runAll(noise);

    std::vector<float> silence(512, 0.0f);
    std::vector<float> ringing = silence;
    run(ringing, 0, 512);
    // Needed for the last check to mean anything: had the ringing died out, silence would prove
    // nothing about the bypass.
    ASSERT_GT(std::abs(ringing[511]), 1e-6f) << "without bypass the filter still rings";

    std::vector<float> bypassed = noise;
    controls->send(bypass, 0, 1.0f);
    run(bypassed, 0, 512);
    EXPECT_EQ(std::vector<float>(bypassed.begin(), bypassed.begin() + 512),
              std::vector<float>(noise.begin(), noise.begin() + 512))
        << "bypassed samples are left untouched";
    EXPECT_TRUE(filter->isBypassed());

    controls->send(bypass, 0, 0.0f);
    std::vector<float> after = silence;
    run(after, 0, 512);
    EXPECT_EQ(after, silence) << "no ringing survives the bypass";
}

TEST_F(MultiModeRig, HighPassFrequencyZeroSwitchesTheStageOffAnyOtherValueOn)
{
    std::vector<float> block(16, 0.0f);
    EXPECT_TRUE(filter->isHighPassOn());
    controls->send(hpFrequency, 0, 0.0f);
    run(block, 0, 16);
    EXPECT_FALSE(filter->isHighPassOn());
    controls->send(hpFrequency, 0, 1e-30f);
    run(block, 0, 16);
    EXPECT_TRUE(filter->isHighPassOn());
}

TEST_F(MultiModeRig, UntunedHighPassGivesItsInputBackAndKeepsItsStatesOnIt)
{
    // Until a high-pass frequency arrives the stage stands at k = 0: y = x - x1 + y1.
    ASSERT_TRUE(filter->isHighPassOn());
    std::vector<float> block(64);
    for (int i = 0; i < 64; ++i)
        block[std::size_t(i)] = float(std::sin(0.7 * i)) * 0.5f;
    // Read before the run, which overwrites the block with the output of the later stages.
    const float last = block.back();
    run(block, 0, 64);
    const detail::FirstOrderStage& stage = filter->highPassStage();
    // Both states start equal, so x - x1 + y1 gives x back and they stay equal after every sample.
    EXPECT_EQ(stage.x1, double(last));
    EXPECT_EQ(stage.y1, double(last));
}

TEST_F(MultiModeRig, TargetIsHeldAt045TimesTheSampleRate)
{
    std::vector<float> block(16, 0.0f);
    controls->send(lpFrequency, 0, 1.0f);
    controls->send(envAmount, 0, 1.0f);
    controls->send(envModulation, 0, 1.0f); // 8 octaves up
    run(block, 0, 16);
    // The low-pass value alone asks for about 21.6 kHz. The limit 0.45 pi is the warp of 0.45 fs,
    // 19845 Hz.
    EXPECT_FLOAT_EQ(filter->targetWarp(), float(2.0 * std::numbers::pi * 0.225));
}

TEST_F(MultiModeRig, EnvelopeModulationMovesTheCutoffByEightOctavesPerUnit)
{
    std::vector<float> block(16, 0.0f);
    controls->send(lpFrequency, 0, valueForFrequency(100.0));
    controls->send(envAmount, 0, 10.0f); // clamped to 1
    controls->send(envModulation, 0, 0.5f);
    run(block, 0, 16);
    // 8 octaves x 1 x 0.5 are 4 octaves, and 100 Hz x 16 = 1600 Hz.
    EXPECT_NEAR(filter->targetWarp() / (std::numbers::pi / fs), 1600.0, 0.01);
}

namespace
{

/** The gliding low-pass at 24 dB per octave worked sample by sample from the design, with
    the high-pass stage at k = 0: events at a sample apply before it, then the warp steps
    and every coefficient is recomputed, then the sample runs through the stages. It starts
    as the filter does, at warp 0, gliding up to the low-pass frequency. */
class GlidingLowPassModel
{
public:
    // The gain falls as Q rises, from about 0.999 at 0.707 to 0.179 at 64, and applies to each of
    // the two stages.
    GlidingLowPassModel(double q, double lpWarp) : q_(q), lpWarp_(lpWarp)
    {
        gain_ = 0.8333333 * std::sqrt(4.0 * q * q - 1.0) / (2.0 * q * q) + 0.166;
        current_ = 0.0f;
        target_ = float(lpWarp);
    }

    void setEnvelope(float e)
    {
        target_ = std::min(float(std::exp2(8.0 * e) * lpWarp_), limit_);
        up_ = target_ >= current_;
        // run recomputes only while the warp is moving, so a target that is already reached is
        // handled here.
        if (target_ == current_)
            recompute();
    }

    float run(float input)
    {
        if (current_ != target_)
        {
            const float next = current_ + (up_ ? step_ : -step_);
            // Landing exactly on the target ends the glide; a step past it would leave the two
            // unequal and the warp moving on.
            current_ = (up_ ? next >= target_ : next <= target_) ? target_ : next;
            recompute();
        }
        double x = input;
        const double h = x - hpX1_ + hpY1_; // k = 0: a1 = 1, b0 = 1, b1 = -1
        hpX1_ = x;
        hpY1_ = h;
        return float(main_[1].run(main_[0].run(h)));
    }

private:
    // Second-order low-pass stage. The feedback terms are added, so a1 and a2 have the opposite
    // sign to the usual textbook form.
    struct Biquad
    {
        double a1 = 0, a2 = 0, b0 = 0, y1 = 0, y2 = 0, x1 = 0, x2 = 0;
        double run(double x)
        {
            const double y = b0 * (x + 2.0 * x1 + x2) + a1 * y1 + a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            return y;
        }
    };

    void recompute()
    {
        // The tangent turns the warp into the bilinear design's k. With these coefficients 4 b0 /
        // (1 - a1 - a2) comes to gain_, so 0 Hz passes each stage with that factor.
        const double k = std::tan(double(current_));
        const double k2 = float(k * k);
        const double d = (k2 + 1.0) * q_ + k;
        for (Biquad& b : main_)
        {
            const double b0 = k2 * q_ / d * gain_;
            // A falling b0 pulls y2 towards y1 by the relative drop: from 0.4 to 0.3, a quarter of
            // the way. It needs the old b0, so it precedes the assignment. The first call finds b0
            // at 0 and skips this, which also avoids a division by zero.
            if (b0 < b.b0)
                b.y2 += (b.b0 - b0) / b.b0 * (b.y1 - b.y2);
            b.b0 = b0;
            b.a1 = 2.0 * (1.0 - k2) * q_ / d;
            b.a2 = (k / q_ - k2 - 1.0) / (k / q_ + k2 + 1.0);
        }
    }

    double q_, lpWarp_, gain_;
    float current_, target_;
    bool up_ = true;
    const float step_ = float(120.0 * std::numbers::pi / fs);
    // 0.45 pi lies below pi / 2, where the tangent in recompute would blow up.
    const float limit_ = float(2.0 * std::numbers::pi * 0.225);
    double hpX1_ = 0, hpY1_ = 0;
    Biquad main_[2];
};

} // namespace

TEST(SynthMultiModeFilterGlide, OutputFollowsEveryStepAcrossEventsAndLongGlides)
{
    SynthTestRig rig;
    ScriptedSource* controls = rig.scripted(12, 256);
    auto* filter = rig.make<SynthMultiModeFilter>();
    for (int i = 0; i < 12; ++i)
        ASSERT_EQ(controls->connect(i, filter, i), Result::ok);
    ASSERT_TRUE(rig.start(fs, 512));

    const float lpValue = valueForFrequency(300.0);
    const float resonanceValue = 0.5f;
    const double q = float(qForResonance(resonanceValue));
    // Warp of the lowest cutoff, 21.83 Hz at this rate; 990 to the power of the control value
    // scales it to 300 Hz.
    const float base = float(2.0 * std::numbers::pi * 0.2475 * 0.001);
    GlidingLowPassModel model(q, float(std::pow(990.0, double(lpValue)) * base));

    // Block 1: an envelope wobbling every 2 samples, then a jump of about 5 octaves whose
    // glide outlasts the block. Block 2: a jump back down while still gliding up.
    std::vector<std::vector<std::pair<int, float>>> envelope(2);
    for (int i = 0; i < 300; i += 2)
        envelope[0].push_back({i, 0.3f + 0.2f * float(std::sin(i * 0.05))});
    // 300 Hz x 2^7.6 is about 58 kHz and is held at 19845 Hz. From about 3530 Hz that takes 136
    // steps; 112 samples are left in block 1, so 24 steps fall into block 2.
    envelope[0].push_back({400, 0.95f});
    envelope[1].push_back({40, 0.1f});
    // One sample later the target moves from about 522 Hz to 909 Hz, in the middle of the downward
    // glide.
    envelope[1].push_back({41, 0.2f});

    std::mt19937 random(3);
    std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
    for (int block = 0; block < 2; ++block)
    {
        if (block == 0)
        {
            controls->send(lpFrequency, 0, lpValue);
            controls->send(resonance, 0, resonanceValue);
            controls->send(slope, 0, 1.0f);
            controls->send(envAmount, 0, 1.0f);
        }
        for (const auto& [offset, value] : envelope[std::size_t(block)])
            controls->send(envModulation, offset, value);

        std::vector<float> samples(512);
        for (float& x : samples)
            x = uniform(random);
        std::vector<float> expected(512);
        auto next = envelope[std::size_t(block)].begin();
        for (int i = 0; i < 512; ++i)
        {
            for (; next != envelope[std::size_t(block)].end() && next->first == i; ++next)
                model.setEnvelope(next->second);
            expected[std::size_t(i)] = model.run(samples[std::size_t(i)]);
        }

        ASSERT_EQ(filter->deliverInput(0, samples.data(), 512, fs), Result::ok);
        for (int i = 0; i < 512; ++i)
            ASSERT_NEAR(samples[std::size_t(i)], expected[std::size_t(i)], 1e-5)
                << "block " << block << ", sample " << i;
    }
}

TEST(SynthResonanceGain, MatchesTheDesignAtBothEndsOfTheRange)
{
    // With q = 0.707, sqrt(4 q^2 - 1) / (2 q^2) is close to 1, which leaves 0.8333 + 0.166; with q
    // = 64 it is 0.0156, which leaves 0.013 + 0.166.
    EXPECT_NEAR(detail::gainCompensation(0.707f), 0.9993, 1e-4);
    EXPECT_NEAR(detail::gainCompensation(64.0f), 0.179, 1e-3);
}

TEST(SynthMultiModeFilterSetUp, DeclaresTwelveUnipolarInputsAskingOneMillisecond)
{
    SynthMultiModeFilter filter;
    ASSERT_EQ(filter.getInputCount(), 12);
    EXPECT_STREQ(filter.inputDescriptor(4).name, "Resonance filter type");
    EXPECT_STREQ(filter.inputDescriptor(11).name, "Bypass");
    EXPECT_STREQ(filter.getName(), "ResFilter synth module");
    EXPECT_EQ(filter.updateIntervalMs(), 1.0f);
}

TEST(SynthResFilterPair, GivesEachFilterTheSamplesItGivesAlone)
{
    // Two pairs of twins: one pair through processPair, the other each alone. Blocks without
    // changes go through the shared loop; changes on one side, different slopes and the
    // high-pass switched on make it fall back to a pass per filter.
    SynthTestRig rig;
    constexpr int block = 256;
    SynthMultiModeFilter* pairA = rig.make<SynthMultiModeFilter>();
    SynthMultiModeFilter* pairB = rig.make<SynthMultiModeFilter>();
    SynthMultiModeFilter* aloneA = rig.make<SynthMultiModeFilter>();
    SynthMultiModeFilter* aloneB = rig.make<SynthMultiModeFilter>();
    ScriptedSource* a = rig.scripted(12);
    ScriptedSource* b = rig.scripted(12);
    ScriptedSource* twinA = rig.scripted(12);
    ScriptedSource* twinB = rig.scripted(12);
    for (int i = 0; i < 12; ++i)
    {
        ASSERT_EQ(a->connect(i, pairA, i), Result::ok);
        ASSERT_EQ(b->connect(i, pairB, i), Result::ok);
        ASSERT_EQ(twinA->connect(i, aloneA, i), Result::ok);
        ASSERT_EQ(twinB->connect(i, aloneB, i), Result::ok);
    }
    ASSERT_TRUE(rig.start(fs, block));
    using Send = std::function<void(int, int, float)>;
    // Feeds a filter and its twin the same event; a change sent to one of them alone would make
    // the later comparison fail.
    const Send sendA = [&](int input, int offset, float value)
    {
        a->send(input, offset, value);
        twinA->send(input, offset, value);
    };
    const Send sendB = [&](int input, int offset, float value)
    {
        b->send(input, offset, value);
        twinB->send(input, offset, value);
    };

    std::mt19937 random(3);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    std::vector<float> left(block), right(block);
    for (int n = 0; n < 12; ++n)
    {
        for (const auto& send : {sendA, sendB})
            if (n == 0)
            {
                send(lpFrequency, 0, valueForFrequency(900.0));
                send(resonance, 0, 0.8f);
                send(slope, 0, 1.0f);
            }
        // The cutoff of side A goes from 900 Hz to about 2068 Hz at sample 100 and 4750 Hz at
        // sample 180. The glides take 10 and 23 samples, so block 5 has no change again.
        if (n == 4)
        {
            sendA(envAmount, 0, 0.5f);
            sendA(envModulation, 100, 0.3f);
            sendA(envModulation, 180, 0.6f);
        }
        if (n == 6)
            sendB(slope, 0, 0.5f); // 18 dB per octave on one side only
        if (n == 8)
            sendB(slope, 0, 1.0f);
        if (n == 10)
            for (const auto& send : {sendA, sendB})
                send(hpFrequency, 0, valueForFrequency(200.0));
        for (int i = 0; i < block; ++i)
        {
            left[std::size_t(i)] = noise(random);
            right[std::size_t(i)] = noise(random);
        }
        // Copies, because the filters work in place and the twins need the same raw samples.
        std::vector<float> pairLeft = left, pairRight = right;
        rig.blockStart(block);
        SynthResFilter::processPair(*pairA, pairLeft.data(), *pairB, pairRight.data(), block);
        ASSERT_EQ(aloneA->processInPlace(left.data(), block, fs), Result::ok);
        ASSERT_EQ(aloneB->processInPlace(right.data(), block, fs), Result::ok);
        // Compared without tolerance: the shared loop has to round just as a single pass does,
        // since a small deviation would live on in the states.
        ASSERT_EQ(pairLeft, left) << "block " << n;
        ASSERT_EQ(pairRight, right) << "block " << n;
    }
}

} // namespace Tessera
