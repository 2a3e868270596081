/*
 * Drives the playback wrapper with a source of fixed samples, first with values no device should
 * get and then with a tone that must come out unchanged. Both tests call prepareToPlay before the
 * first block.
 */
#include "studio/SafePlaybackSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using sonaro::SafePlaybackSource;

/** Hands on the samples it is given, the same on every channel. */
class FixedSource final : public juce::AudioSource
{
public:
    explicit FixedSource(std::vector<float> s) : samples(std::move(s)) {}
    void prepareToPlay(int, double) override {}
    void releaseResources() override {}
    void getNextAudioBlock(const juce::AudioSourceChannelInfo& info) override
    {
        // The list repeats within a block: with six values, sample 7 is the second value again. It
        // starts afresh with each block and must not be empty.
        for (int c = 0; c < info.buffer->getNumChannels(); ++c)
            for (int i = 0; i < info.numSamples; ++i)
                info.buffer->setSample(c, info.startSample + i, samples[std::size_t(i) % samples.size()]);
    }
    std::vector<float> samples;
};

TEST(SafePlaybackSource, NonFiniteAndHugeSamplesNeverReachTheDevice)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    FixedSource source({nan, inf, -inf, 1.0e6f, -4.0f, 0.5f});
    SafePlaybackSource safe(source);
    safe.prepareToPlay(64, 48000.0);
    // 80 frames hold 16 untouched ones and then the block of 64, so a wrong offset shows up.
    juce::AudioBuffer<float> buffer(2, 80);
    buffer.clear();
    safe.getNextAudioBlock({&buffer, 16, 64}); // a block in the middle of the buffer
    // -0.1 dBFS, the safety stage's ceiling.
    const float ceiling = float(std::pow(10.0, -0.1 / 20.0));
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 80; ++i)
        {
            const float x = buffer.getSample(c, i);
            ASSERT_TRUE(std::isfinite(x)) << c << " " << i;
            // The small margin allows for float rounding of the ceiling.
            ASSERT_LE(std::fabs(x), ceiling + 1e-6f) << c << " " << i;
        }
    // Frame 16 is the block's first, so it received the NaN.
    EXPECT_EQ(buffer.getSample(0, 16), 0.0f) << "the NaN is silence";
    EXPECT_EQ(buffer.getSample(0, 0), 0.0f) << "before the block: untouched";
    // 64 = 10 × 6 + 4 samples a channel: 3 of each 6 are not finite, and the first 3 of the last 4.
    EXPECT_EQ(safe.takeNonFiniteCount(), 2 * (10 * 3 + 3));
}

TEST(SafePlaybackSource, ATakeWithinTheCeilingPassesSampleForSample)
{
    std::vector<float> tone(64);
    // The peak of 0.9 stays below the ceiling of about 0.989, so the exact comparison below also
    // rules out any gain change or delay.
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = float(0.9 * std::sin(0.3 * double(i)));
    FixedSource source(tone);
    SafePlaybackSource safe(source);
    safe.prepareToPlay(64, 44100.0);
    juce::AudioBuffer<float> buffer(2, 64);
    safe.getNextAudioBlock({&buffer, 0, 64});
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ(buffer.getSample(c, i), tone[std::size_t(i)]) << c << " " << i;
}

} // namespace
