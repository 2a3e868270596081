#include "engine/OffsetRemover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using sonaro::OffsetRemover;

constexpr double rate = 48000.0;

/** Runs both channels of x through a fresh remover in blocks of 256. */
std::vector<float> filtered(std::vector<float> x)
{
    OffsetRemover remover;
    remover.prepare(rate);
    std::vector<float> right = x;
    for (std::size_t start = 0; start < x.size(); start += 256)
    {
        const int n = int(std::min<std::size_t>(256, x.size() - start));
        float* const channels[2] = {x.data() + start, right.data() + start};
        remover.process(channels, n);
    }
    EXPECT_EQ(x, right) << "both channels alike";
    return x;
}

// The goal the safety stage is held to: no offset above -40 dBFS (0.01) held for
// 100 ms, even from an effect stuck at full scale.
TEST(OffsetRemover, AFullScaleOffsetIsBelowMinus40DbfsWithin100Ms)
{
    for (const float offset : {0.98855f, -0.98855f, 0.25f})
    {
        const auto y = filtered(std::vector<float>(std::size_t(rate * 0.3), offset));
        EXPECT_NEAR(y[0], offset, 0.001f) << "a step passes at first";
        for (std::size_t i = std::size_t(rate * 0.1); i < y.size(); ++i)
            ASSERT_LT(std::fabs(y[i]), 0.01f) << offset << " at sample " << i;
    }
}

// The voice passes: a 1 kHz tone keeps its level to within 0.01 dB once the start
// has settled (a first-order high-pass at 10 Hz gives 1/sqrt(1 + (10/1000)^2) at
// 1 kHz, 0.99995), and the highest frequency passes at exactly unity.
TEST(OffsetRemover, ATonePassesAtItsLevel)
{
    std::vector<float> tone(std::size_t(rate * 0.5)), nyquist(std::size_t(rate * 0.5));
    for (std::size_t i = 0; i < tone.size(); ++i)
    {
        tone[i] = float(0.5 * std::sin(2.0 * M_PI * 1000.0 * double(i) / rate));
        nyquist[i] = i % 2 == 0 ? 0.5f : -0.5f;
    }
    const auto y = filtered(tone);
    float peak = 0.0f;
    for (std::size_t i = std::size_t(rate * 0.25); i < y.size(); ++i)
        peak = std::max(peak, std::fabs(y[i]));
    EXPECT_NEAR(20.0 * std::log10(peak / 0.5), 0.0, 0.01);

    const auto z = filtered(nyquist);
    for (std::size_t i = std::size_t(rate * 0.25); i < z.size(); ++i)
        ASSERT_NEAR(std::fabs(z[i]), 0.5f, 1e-6f) << i;
}

} // namespace
