#include "engine/EngineMixer.h"

#include "engine/VAD.h"
#include "engine/testing/FakeVirtualCardDriver.h"
#include "engine/testing/Sanitized.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <vector>

// Counts allocations on the thread that asks for it, to show that a block
// allocates nothing. The sanitizers bring their own operator new, so under them
// the count is not taken.
namespace
{
thread_local bool countingAllocations = false;
std::atomic<int> allocations {0};
} // namespace

#ifndef SONARO_SANITIZED
void* operator new(std::size_t size)
{
    if (countingAllocations)
        ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
// Out of line, so that the compiler does not pair an inlined free with new.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace
{
using sonaro::EngineMixer;
using sonaro::VAD;

/** A gain processor standing in for the effect rack. */
class Gain final : public sonaro::MixerEffects
{
public:
    explicit Gain(float g) : gain(g) {}
    void process(const float* const* in, float* const* out, int n) override
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                out[c][i] = in[c][i] * gain;
    }
    float gain;
};

constexpr int n = 64;
constexpr double fullScale = 2147483647.0;

class EngineMixerTest : public testing::Test
{
protected:
    EngineMixerTest() : link(std::make_unique<sonaro::FakeVirtualCardDriver>()), mixer(link)
    {
        mixer.setMicVolume(50);
        mixer.setMusicVolume(60);
        mixer.setNotMixVolume(40);
        mixer.setMonitorVolume(80);
        mixer.setRecordVolume(90);
    }

    void queue(sonaro::LinkRing& ring, std::int32_t left, std::int32_t right, int frames = n)
    {
        std::vector<std::int32_t> block;
        for (int i = 0; i < frames; ++i)
        {
            block.push_back(left);
            block.push_back(right);
        }
        ring.append(block.data(), block.size() * 4);
    }

    /** +1 at even samples, -1 at odd ones. */
    static float sign(int i) { return i % 2 == 0 ? 1.0f : -1.0f; }

    /** One block of a voice of the given levels whose sign alternates from sample to
        sample (sign(i)): the highest frequency, which the offset remover after the
        effects passes at exactly unity gain once settled, where a constant level
        would be removed as an offset. */
    void run(float left, float right, sonaro::MixerEffects* effects)
    {
        for (int i = 0; i < n; ++i)
        {
            inL[std::size_t(i)] = left * sign(i);
            inR[std::size_t(i)] = right * sign(i);
        }
        const float* const in[2] = {inL.data(), inR.data()};
        float* const out[2] = {outL.data(), outR.data()};
        mixer.process(in, out, n, effects);
    }

    /** Blocks of that voice until the offset remover has settled (half a second: its
        start decays with a time constant of 16 ms); the virtual microphone's ring is
        emptied after them. */
    void settle(float left, float right, sonaro::MixerEffects* effects)
    {
        for (int b = 0; b < 24000 / n; ++b)
            run(left, right, effects);
        link.micRing().clear();
    }

    /** The virtual microphone's block: n frames. */
    std::vector<std::int32_t> micBlock()
    {
        std::vector<std::int32_t> words(2 * n);
        EXPECT_EQ(link.micRing().take(words.data(), words.size() * 4), words.size() * 4);
        return words;
    }

    VAD link;
    EngineMixer mixer;
    std::vector<float> inL = std::vector<float>(n), inR = std::vector<float>(n);
    std::vector<float> outL = std::vector<float>(n), outR = std::vector<float>(n);
};

TEST_F(EngineMixerTest, MixesHeadphonesAndVirtualMicrophoneBySwitches)
{
    // Voice 0.2 × 50 % = 0.1, through a gain of 0.5: 0.05 (right 0.025).
    // Music 2^30 (½ full scale) × 60 %: 0.3 (right −0.15).
    // Listen-only 2^29 (¼) × 40 %: 0.1 (right 0.05).
    const double voice[2] = {0.05, 0.025};
    const double music[2] = {0.5 * 0.6, -0.25 * 0.6};
    const double listenOnly[2] = {0.25 * 0.4, 0.125 * 0.4};
    Gain effects(0.5f);
    settle(0.2f, 0.1f, &effects);
    for (const bool monitor : {false, true})
        for (const bool stereoMix : {false, true})
        {
            mixer.setMonitor(monitor);
            mixer.setStereoMix(stereoMix);
            queue(link.musicRing(), 1 << 30, -(1 << 29));
            queue(link.listenOnlyRing(), 1 << 29, 1 << 28);
            run(0.2f, 0.1f, &effects);
            const auto mic = micBlock();
            for (int c = 0; c < 2; ++c)
            {
                const float* out = c == 0 ? outL.data() : outR.data();
                for (int i = 0; i < n; ++i)
                {
                    const double v = sign(i) * voice[c];
                    const double heard = 0.8 * (music[c] + (monitor ? v : 0) + listenOnly[c]);
                    const double recorded = 0.9 * (v + (stereoMix ? music[c] : 0)) * 2147483648.0;
                    ASSERT_NEAR(out[i], heard, 1e-6) << monitor << stereoMix << c << " " << i;
                    ASSERT_NEAR(mic[2 * i + c], recorded, 200.0) << monitor << stereoMix << c << " " << i;
                }
            }
        }
}

TEST_F(EngineMixerTest, RingsShortOfABlockGiveSilenceAndKeepTheirBytes)
{
    Gain effects(1.0f);
    queue(link.musicRing(), 1 << 30, 1 << 30, n - 1);
    queue(link.listenOnlyRing(), 1 << 30, 1 << 30, n - 1);
    run(0.0f, 0.0f, &effects);
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(outL[i], 0.0f);
    EXPECT_EQ(link.musicRing().fill(), std::size_t(n - 1) * 8);
    EXPECT_EQ(link.listenOnlyRing().fill(), std::size_t(n - 1) * 8);
    for (const auto w : micBlock())
        ASSERT_EQ(w, 0);
}

TEST_F(EngineMixerTest, VirtualMicrophoneStaysWithinFullScaleAndNeverTakesTheMostNegativeValue)
{
    Gain effects(1.0f);
    mixer.setMicVolume(100);
    mixer.setRecordVolume(100);
    mixer.setStereoMix(false);
    // -0.1 dBFS of 2^31, the safety stage's ceiling, as the 32-bit word it becomes.
    const double ceiling = std::pow(10.0, -0.1 / 20.0) * 2147483648.0;
    for (const float level : {1.0f, -1.0f, 5.0f, -5.0f})
    {
        settle(level, level, &effects);
        run(level, level, &effects);
        const auto mic = micBlock();
        for (int i = 0; i < 2 * n; ++i)
        {
            const double w = mic[std::size_t(i)];
            ASSERT_LT(std::abs(w), 2147483647.0) << level;
            ASSERT_NEAR(w, sign(i / 2) * (level > 0 ? ceiling : -ceiling), ceiling * 1e-3) << level << " " << i;
        }
    }
}

TEST_F(EngineMixerTest, EffectsThatOutputNonFiniteSamplesReachNeitherOutputAndAreCounted)
{
    struct Broken : sonaro::MixerEffects
    {
        void process(const float* const*, float* const* outputs, int count) override
        {
            for (int i = 0; i < count; ++i)
            {
                outputs[0][i] = std::numeric_limits<float>::quiet_NaN();
                outputs[1][i] = i % 2 == 0 ? std::numeric_limits<float>::infinity() : -1.0e30f;
            }
        }
    } effects;
    mixer.setMonitor(true);
    mixer.setStereoMix(true);
    queue(link.musicRing(), 1 << 29, 1 << 29);
    run(0.1f, 0.1f, &effects);
    const double music = 0.25 * 0.6;
    for (int i = 0; i < n; ++i)
    {
        ASSERT_NEAR(outL[i], 0.8 * music, 1e-6) << i; // the NaN voice is silence
        ASSERT_TRUE(std::isfinite(outR[i]));
        ASSERT_LE(std::fabs(outR[i]), 1.0f);
    }
    for (const auto w : micBlock())
        ASSERT_LT(std::abs(double(w)), 2147483647.0);
    EXPECT_EQ(mixer.takeNonFiniteCount(), n + n / 2);
    EXPECT_EQ(mixer.takeNonFiniteCount(), 0);
}

// An effect stuck at a huge constant level: after the limiter's first blocks, neither
// output holds an offset above -40 dBFS (0.01 of full scale) from 100 ms on.
TEST_F(EngineMixerTest, AnOffsetTheEffectsHoldLeavesNeitherOutputWithin100Ms)
{
    struct Stuck : sonaro::MixerEffects
    {
        void process(const float* const*, float* const* outputs, int count) override
        {
            for (int i = 0; i < count; ++i)
            {
                outputs[0][i] = 1.0e6f;
                outputs[1][i] = -1.0e6f;
            }
        }
    } effects;
    mixer.setMonitor(true);
    mixer.setStereoMix(false);
    mixer.setMonitorVolume(100);
    mixer.setRecordVolume(100);
    const int blocks = 48000 * 3 / 10 / n; // 300 ms
    for (int b = 0; b < blocks; ++b)
    {
        run(0.1f, 0.1f, &effects);
        const auto mic = micBlock();
        if (b * n < 48000 / 10)
            continue;
        for (int i = 0; i < n; ++i)
        {
            ASSERT_LT(std::fabs(outL[std::size_t(i)]), 0.01f) << "block " << b;
            ASSERT_LT(std::fabs(outR[std::size_t(i)]), 0.01f) << "block " << b;
            ASSERT_LT(std::abs(double(mic[std::size_t(2 * i)])), 0.01 * 2147483648.0) << "block " << b;
            ASSERT_LT(std::abs(double(mic[std::size_t(2 * i + 1)])), 0.01 * 2147483648.0) << "block " << b;
        }
    }
}

TEST_F(EngineMixerTest, ChannelCopyAndGainShapeTheVoiceAndItsPeaks)
{
    Gain effects(1.0f);
    mixer.setStereoMix(false);
    mixer.setRecordVolume(100);
    mixer.setMicGain(4);
    mixer.setMicGain(0);   // ignored
    mixer.setMicGain(101); // ignored
    EXPECT_EQ(mixer.getMicGain(), 4);
    struct Case
    {
        int copy;
        float left, right;
        double expectLeft, expectRight;
    };
    // Voice = input × 50 % × 4.
    for (const Case c : {Case {0, 0.1f, -0.05f, 0.2, -0.1}, Case {1, 0.1f, 0.0f, 0.2, 0.2},
                         Case {2, 0.0f, -0.05f, -0.1, -0.1}, Case {7, 0.1f, -0.05f, -0.1, -0.1}})
    {
        mixer.setMicChannelCopy(c.copy); // 7 is ignored: the copy before (2) stays
        settle(c.left, c.right, &effects);
        run(c.left, c.right, &effects);
        const auto mic = micBlock();
        EXPECT_NEAR(mic[0] / 2147483648.0, c.expectLeft, 1e-6) << c.copy;
        EXPECT_NEAR(mic[1] / 2147483648.0, c.expectRight, 1e-6) << c.copy;
        EXPECT_NEAR(mixer.getMicPeakLeft(), std::fabs(c.expectLeft), 1e-6) << c.copy;
        EXPECT_NEAR(mixer.getMicPeakRight(), std::fabs(c.expectRight), 1e-6) << c.copy;
        EXPECT_EQ(link.treatments().getVoiceLevel(), mixer.getMicPeakLeft());
    }
}

TEST_F(EngineMixerTest, WithoutEffectsTheVoiceIsSilentAndMusicStillPlays)
{
    mixer.setMonitor(true);
    queue(link.musicRing(), 1 << 30, 1 << 30);
    run(0.5f, 0.5f, nullptr);
    EXPECT_NEAR(outL[0], 0.8 * 0.3, 1e-6);
    EXPECT_NEAR(micBlock()[0], 0.9 * 0.3 * 2147483648.0, 200.0);
}

TEST_F(EngineMixerTest, FullVirtualMicrophoneRingDropsTheBlock)
{
    std::vector<std::byte> filler(sonaro::LinkRing::capacity - 8 * n + 8);
    link.micRing().append(filler.data(), filler.size());
    run(0.1f, 0.1f, nullptr);
    EXPECT_EQ(link.micRing().fill(), filler.size());
}

TEST_F(EngineMixerTest, BlockAllocatesNothing)
{
#ifdef SONARO_SANITIZED
    GTEST_SKIP() << "a sanitizer owns operator new";
#endif
    Gain effects(0.5f);
    queue(link.musicRing(), 1, 1);
    queue(link.listenOnlyRing(), 1, 1);
    allocations = 0;
    countingAllocations = true;
    run(0.1f, 0.1f, &effects);
    countingAllocations = false;
    EXPECT_EQ(allocations.load(), 0);
}

TEST_F(EngineMixerTest, LongBlocksAreMixedInParts)
{
    const int frames = EngineMixer::maxBlockFrames + 100;
    std::vector<float> in(static_cast<std::size_t>(frames)), left(std::size_t(frames), 0.0f), right(std::size_t(frames), 0.0f);
    for (int i = 0; i < frames; ++i)
        in[std::size_t(i)] = 0.25f * sign(i);
    const float* const inputs[2] = {in.data(), in.data()};
    float* const outputs[2] = {left.data(), right.data()};
    Gain effects(1.0f);
    mixer.setMonitorVolume(100);
    settle(0.25f, 0.25f, &effects);
    mixer.process(inputs, outputs, frames, &effects);
    // Voice 0.25 × 50 %; the last frame is an odd one.
    ASSERT_EQ(frames % 2, 0);
    EXPECT_NEAR(left.back(), -0.125, 1e-6);
    EXPECT_NEAR(right.front(), 0.125, 1e-6);
    EXPECT_NEAR(left[std::size_t(EngineMixer::maxBlockFrames)], 0.125, 1e-6) << "the second part's first frame";
}

} // namespace
