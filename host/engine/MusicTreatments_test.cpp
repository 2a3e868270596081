/*
 * Checks the music treatments against arithmetic done in the tests: vocal removal is held against
 * a reference filter or a peak level, ducking against a gain worked out by hand. Samples are
 * interleaved 32-bit stereo, left at even and right at odd indices, and the length passed along
 * counts the samples of both channels, not frames. Each test builds its own MusicTreatments,
 * because filter state and voice history carry over from block to block.
 */
#include "engine/MusicTreatments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace
{
using sonaro::MusicTreatments;

/** The low pass as the design gives it, evaluated as a direct-form-I
    difference equation per section (same transfer function, another
    structure): y = g·(b0·x + b1·x1 + b2·x2) − a1·y1 − a2·y2. */
class ReferenceLowPass
{
public:
    // Takes one sample of one channel and returns the filtered one. The state lives on between
    // calls, so a signal must be fed in order, once per frame, to one instance.
    long double run(long double x)
    {
        // Each row is one section in the order b0, b1, b2, a1, a2, g.
        static constexpr long double c[3][6] = {
            {1, -1.9986252784728999L, 1, -1.9933862686157231L, 0.99369001388549805L, 0.46831896901130698L},
            {1, -1.99138867855072L, 1, -1.988381505012512L, 0.98846393823623702L, 0.220794752240181L},
            {1, -1.999136805534363L, 1, -1.997794389724731L, 0.99824893474578902L, 0.0096004577353600001L}};
        for (int k = 0; k < 3; ++k)
        {
            auto& s = state[k];
            const long double y = c[k][5] * (c[k][0] * x + c[k][1] * s[0] + c[k][2] * s[1]) - c[k][3] * s[2]
                                  - c[k][4] * s[3];
            // The shift comes after y is computed from the old state, and moves the newer value to
            // the older place before overwriting it. Finally x becomes y, the input of the next
            // section.
            s[1] = s[0];
            s[0] = x;
            s[3] = s[2];
            s[2] = y;
            x = y;
        }
        return x;
    }

private:
    long double state[3][4] {}; // x1, x2, y1, y2 per section
};

// Gives 2 × frames values, the same one for left and right; 9600 frames are 0.2 s, or 20 cycles at
// 100 Hz. The conversion truncates towards zero, and the amplitude must stay within the 32-bit
// range.
std::vector<std::int32_t> centredTone(double hertz, double amplitude, int frames)
{
    std::vector<std::int32_t> samples;
    for (int i = 0; i < frames; ++i)
    {
        const auto v = std::int32_t(amplitude * std::sin(2 * std::numbers::pi * hertz * i / 48000.0));
        samples.push_back(v);
        samples.push_back(v);
    }
    return samples;
}

// Skips the first half so that the filter's settling does not count as level. The conversion to
// double comes before fabs, so even the most negative integer has a magnitude.
double peakOfSecondHalf(const std::vector<std::int32_t>& samples)
{
    double peak = 0;
    for (std::size_t i = samples.size() / 2; i < samples.size(); ++i)
        peak = std::max(peak, std::fabs(double(samples[i])));
    return peak;
}

TEST(VocalRemoval, CentredMusicBecomesMinusItsLowPassOnBothChannels)
{
    MusicTreatments treatments;
    ReferenceLowPass reference;
    // A centred mix of 100 Hz and 1 kHz, in blocks as the link sends them.
    auto low = centredTone(100, 4e8, 9600);
    // Two peaks of 4e8 add up to 8e8 at most, well inside the 32-bit range, so the sum cannot
    // overflow.
    const auto high = centredTone(1000, 4e8, 9600);
    for (std::size_t i = 0; i < low.size(); ++i)
        low[i] += high[i];
    // 19200 samples make 20 whole blocks of 960. The reference runs on across them, so a treatment
    // that restarted its filter at a block boundary would fail here.
    for (std::size_t start = 0; start < low.size(); start += 960)
    {
        std::vector<std::int32_t> block(low.begin() + long(start), low.begin() + long(start) + 960);
        const auto input = block;
        treatments.removeVocals(block.data(), block.size());
        for (std::size_t i = 0; i < block.size(); i += 2)
        {
            const long double expected = -reference.run(input[i]);
            // Allows two counts for rounding plus a billionth of the value: at 8e8 that is 2.8
            // counts.
            ASSERT_NEAR(block[i], double(expected), 2.0 + 1e-9 * std::fabs(double(expected))) << start + i;
            ASSERT_EQ(block[i + 1], block[i]);
        }
    }
}

TEST(VocalRemoval, KeepsOnlyTheBassInvertedAndPassesSideContent)
{
    // Centred 1 kHz (a voice) is gone; centred 80 Hz stays (inverted, shown
    // above); a 1 kHz difference between the channels passes.
    struct Case
    {
        double hertz;
        bool sideOnly;
        double lowestRatio, highestRatio;
    };
    for (const Case c : {Case {1000, false, 0, 0.0015}, Case {80, false, 0.85, 1.15}, Case {1000, true, 0.85, 1.15}})
    {
        MusicTreatments treatments;
        auto samples = centredTone(c.hertz, 1e9, 24000);
        // With the right channel at zero, the difference between the channels is the whole 1e9
        // tone.
        if (c.sideOnly)
            for (std::size_t i = 1; i < samples.size(); i += 2)
                samples[i] = 0;
        // 48000 samples give eleven blocks of 4096 and a last one of 2944. Both sizes are even, so
        // each block starts on a left sample.
        for (std::size_t start = 0; start < samples.size(); start += 4096)
            treatments.removeVocals(samples.data() + start, std::min<std::size_t>(4096, samples.size() - start));
        const double ratio = peakOfSecondHalf(samples) / 1e9;
        EXPECT_GE(ratio, c.lowestRatio) << c.hertz << " side " << c.sideOnly;
        EXPECT_LE(ratio, c.highestRatio) << c.hertz << " side " << c.sideOnly;
    }
}

TEST(VocalRemoval, FullScaleNeverReachesTheMostNegativeValue)
{
    MusicTreatments treatments;
    std::vector<std::int32_t> samples;
    // Left at the maximum and right at the minimum differ by 4294967295, which no 32-bit integer
    // holds, so the result has to be limited.
    for (int i = 0; i < 4096; ++i)
        samples.push_back(i % 2 == 0 ? 2147483647 : -2147483647 - 1);
    treatments.removeVocals(samples.data(), samples.size());
    for (const auto s : samples)
    {
        EXPECT_GE(s, -2147483646);
        EXPECT_LE(s, 2147483646);
    }
}

TEST(Ducking, WithoutVocalRemovalFollowsTheLastFiftyBlocks)
{
    MusicTreatments treatments;
    treatments.setDodge(true);
    treatments.setVoiceLevel(0.025); // 40 × 0.025 = 1, held at 0.9999
    // This is 0.9999 as a float. Using the double 0.9999 instead would shift the result by about
    // 16.6 counts at 1e9, beyond the tolerance of 1.
    const double held = 0.9998999834060669;
    for (int block = 1; block <= 60; ++block)
    {
        std::vector<std::int32_t> music {1000000000, -1000000000};
        ASSERT_TRUE(treatments.process(music.data(), music.size()));
        // Each processed block adds one fiftieth of the held level: after 25 blocks the gain is
        // about 0.50005, and from block 50 on it stays put.
        const double gain = 1.0 - held * std::min(block, 50) / 50.0;
        EXPECT_NEAR(music[0], 1e9 * gain, 1.0) << block;
        EXPECT_NEAR(music[1], -1e9 * gain, 1.0) << block;
    }
    // After 50 blocks: 0.0001 of the level.
    std::vector<std::int32_t> music {1000000000, 0};
    treatments.process(music.data(), music.size());
    EXPECT_EQ(music[0], std::int32_t(1e9 * (1.0 - held)));

    // Silence ages out of the history again.
    treatments.setVoiceLevel(0);
    // Fifty silent blocks replace every entry, and the music must then come back exactly, with no
    // rounding residue.
    for (int block = 0; block < 50; ++block)
    {
        music = {1000000000, 0};
        treatments.process(music.data(), music.size());
    }
    EXPECT_EQ(music[0], 1000000000);
}

TEST(Ducking, WithVocalRemovalFollowsTheVoiceAtOnce)
{
    struct Case
    {
        double voice;
        double gain;
    };
    // The gain is 1 minus the voice level, but a voice of 0.91 already mutes the music instead of
    // leaving 0.09.
    for (const Case c : {Case {0.95, 0.0}, Case {0.91, 0.0}, Case {0.5, 0.5}, Case {0.0, 1.0}, Case {0.2, 0.8}})
    {
        // The same music through vocal removal alone and through both.
        MusicTreatments cutOnly, both;
        cutOnly.setVocalCut(true);
        both.setVocalCut(true);
        both.setDodge(true);
        both.setVoiceLevel(c.voice);
        const auto tone = centredTone(90, 1e9, 960);
        auto expected = tone;
        auto got = tone;
        ASSERT_TRUE(cutOnly.process(expected.data(), expected.size()));
        ASSERT_TRUE(both.process(got.data(), got.size()));
        // The gain applies to the output of vocal removal, and the product truncates towards zero:
        // 1001 at gain 0.5 gives 500.
        for (std::size_t i = 0; i < got.size(); ++i)
            ASSERT_EQ(got[i], std::int32_t(double(expected[i]) * c.gain)) << c.voice << " at " << i;
    }
}

TEST(Ducking, OffLeavesTheMusicAsItIs)
{
    MusicTreatments treatments;
    // A full voice level alone must change nothing while both switches are off.
    treatments.setVoiceLevel(1.0);
    std::vector<std::int32_t> music {123456789, -987654321};
    treatments.process(music.data(), music.size());
    EXPECT_EQ(music, (std::vector<std::int32_t> {123456789, -987654321}));
}

} // namespace
