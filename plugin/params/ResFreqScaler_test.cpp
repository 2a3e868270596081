/*
 * Checks the frequency curve by itself, then inside a parameter whose maximum cuts off the top of
 * the curve.
 */
#include "params/ResFreqScaler.h"

#include "params/TSFScaledFloat.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tessera
{
namespace
{

TEST(ResFreqScaler, MapsTheNormalisedRangeOntoAThousandFoldFrequencySpan)
{
    const ResFreqScaler scaler;
    const TSFScaledFloat cutoff(11, 1000.0f, 22.0f, 20000.0f);
    EXPECT_FLOAT_EQ(scaler.toPlain(cutoff, 0.0f), 22.05f);
    EXPECT_FLOAT_EQ(scaler.toPlain(cutoff, 1.0f), 21829.5f);
    for (const float n : {0.1f, 0.25f, 0.5f, 0.9f})
        EXPECT_FLOAT_EQ(scaler.toPlain(cutoff, n), 22.05 * std::pow(990.0, n)) << n;

    EXPECT_NEAR(scaler.toNormalized(cutoff, 20000.0f), std::log(20000.0 / 22.05) / std::log(990.0),
                1e-6);
    EXPECT_NEAR(scaler.toNormalized(cutoff, 20000.0f), 0.9873, 5e-5);
    EXPECT_NEAR(scaler.toNormalized(cutoff, 1000.0f), 0.5530, 5e-5);
    // Below 22.05 Hz the logarithm is negative, at 0 it is minus infinity and below 0 it is NaN;
    // each must come out as 0.
    EXPECT_EQ(scaler.toNormalized(cutoff, 10.0f), 0.0f);
    EXPECT_EQ(scaler.toNormalized(cutoff, 0.0f), 0.0f);
    EXPECT_EQ(scaler.toNormalized(cutoff, -1.0f), 0.0f);
    EXPECT_EQ(scaler.toNormalized(cutoff, 1e9f), 1.0f);
    // n is not held in [0, 1] here: 990^1e9 overflows to infinity.
    EXPECT_TRUE(std::isinf(scaler.toPlain(cutoff, 1e9f)));
}

TEST(ResFreqScaler, NormalisedValuesAboveTheTopOfTheRangeAllGiveTheMaximum)
{
    TSFScaledFloat cutoff(11, 1000.0f, 22.0f, 20000.0f, "CutOff", "Hz", "%5.0f");
    cutoff.setScaler(std::make_shared<ResFreqScaler>());
    // About 0.9873, the position where the curve reaches 20000 Hz; anything above it is clamped to
    // the maximum.
    const float top = static_cast<float>(std::log(20000.0 / 22.05) / std::log(990.0));
    for (const float n : {top + 0.001f, 0.995f, 1.0f})
    {
        cutoff.setNormalized(n);
        EXPECT_EQ(cutoff.getValue(), 20000.0f) << n;
    }
    cutoff.setNormalized(0.5f);
    EXPECT_NEAR(cutoff.getValue(), 22.05 * std::sqrt(990.0), 0.01);
}

} // namespace
} // namespace Tessera
