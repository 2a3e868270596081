/*
 * Holds the guard to its promises with a ceiling computed independently: signals below it pass
 * unchanged, huge ones are held down until the gain recovers, and non-finite samples turn silent
 * and are counted.
 */
#include "engine/OutputGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace sonaro
{
namespace
{

constexpr double rate = 48000.0;
// -0.1 dBFS, computed here rather than read from the class.
const float ceilingHere = float(std::pow(10.0, -0.1 / 20.0));

std::vector<float> sine(int n, double hz, double amplitude)
{
    std::vector<float> x(std::size_t(n), 0.0f);
    for (int i = 0; i < n; ++i)
        x[std::size_t(i)] = float(amplitude * std::sin(2.0 * 3.14159265358979323846 * hz * i / rate));
    return x;
}

TEST(OutputGuard, ASignalWithinTheCeilingPassesSampleForSample)
{
    OutputGuard guard;
    guard.prepare(rate);
    // Both peaks lie below the ceiling of about 0.9886, so the gain never leaves 1 and exact
    // equality can be asked for.
    auto left = sine(4800, 440.0, 0.98), right = sine(4800, 660.0, 0.5);
    const auto expectedLeft = left, expectedRight = right;
    float* const channels[2] = {left.data(), right.data()};
    guard.process(channels, 4800);
    EXPECT_EQ(left, expectedLeft);
    EXPECT_EQ(right, expectedRight);
}

TEST(OutputGuard, AMillionTimesTheSignalStaysWithinFullScaleAndTheGainComesBack)
{
    OutputGuard guard;
    guard.prepare(rate);
    auto loud = sine(4800, 440.0, 1.0e6);
    // The null second channel also checks that one channel alone can be guarded.
    float* const channels[2] = {loud.data(), nullptr};
    guard.process(channels, 4800);
    for (const float x : loud)
    {
        ASSERT_TRUE(std::isfinite(x));
        // The small margin allows for float rounding between the two ceilings.
        ASSERT_LE(std::fabs(x), ceilingHere * 1.0001f);
    }
    // 100 ms later (the release takes 60), a quiet signal passes unchanged again.
    auto pause = std::vector<float>(4800, 0.0f);
    float* const silent[2] = {pause.data(), nullptr};
    // The gain grows by 1/2880 per sample, so 4800 silent samples bring it back to exactly 1,
    // where the cap holds it.
    guard.process(silent, 4800);
    auto quiet = sine(480, 440.0, 0.25);
    const auto expected = quiet;
    float* const after[2] = {quiet.data(), nullptr};
    guard.process(after, 480);
    EXPECT_EQ(quiet, expected);
}

TEST(OutputGuard, NonFiniteSamplesBecomeSilenceAndAreCountedOnce)
{
    OutputGuard guard;
    guard.prepare(rate);
    std::vector<float> left {0.5f, std::numeric_limits<float>::quiet_NaN(), 0.25f,
                             std::numeric_limits<float>::infinity()};
    std::vector<float> right {-std::numeric_limits<float>::infinity(), 0.125f, 0.0f, 0.0f};
    float* const channels[2] = {left.data(), right.data()};
    guard.process(channels, 4);
    EXPECT_EQ(left, (std::vector<float> {0.5f, 0.0f, 0.25f, 0.0f}));
    EXPECT_EQ(right, (std::vector<float> {0.0f, 0.125f, 0.0f, 0.0f}));
    // NaN and infinity on the left and minus infinity on the right make three; the first call
    // resets the count, so the second gives 0.
    EXPECT_EQ(guard.takeNonFiniteCount(), 3);
    EXPECT_EQ(guard.takeNonFiniteCount(), 0);
}

} // namespace
} // namespace sonaro
