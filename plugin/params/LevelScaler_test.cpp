/*
 * Checks the two-piece curve that turns a normalised value into dB and back, first on the scaler
 * alone and then through a parameter that uses it. The two pieces meet at n = 0.5, which stands
 * for -6 dB. The fixture's level has no scaler until the last test installs one, so the earlier
 * tests pass it only as an argument.
 */
#include "params/LevelScaler.h"

#include "params/TSFScaledFloat.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tessera
{
namespace
{

class LevelScalerTest : public ::testing::Test
{
protected:
    LevelScaler scaler;
    TSFScaledFloat level{0, 0.0f, -96.0f, 6.0f, "Level", "dB", "%+2.0f"};
};

TEST_F(LevelScalerTest, LowerHalfIsLogarithmicUpperHalfLinear)
{
    EXPECT_EQ(scaler.toPlain(level, 0.0f), -96.0f);
    EXPECT_EQ(scaler.toPlain(level, -1.0f), -96.0f);
    // The lower piece gives 19.93 * log10(0.5) = -5.9995, not exactly -6, hence the tolerance.
    EXPECT_NEAR(scaler.toPlain(level, 0.5f), -6.0f, 1e-3);
    EXPECT_FLOAT_EQ(scaler.toPlain(level, 1.0f), 6.0f);
    EXPECT_FLOAT_EQ(scaler.toPlain(level, 0.75f), 0.0f);
    // 6 dB per halving: 19.93 = 6 / log10(2), to the two decimals used.
    EXPECT_NEAR(6.0 / std::log10(2.0), 19.93, 0.005);
    EXPECT_FLOAT_EQ(scaler.toPlain(level, 0.25f), 19.93 * std::log10(0.25));
    // About -119.6 dB, below the parameter's minimum of -96: the scaler itself does not clamp
    // here.
    EXPECT_FLOAT_EQ(scaler.toPlain(level, 1e-6f), 19.93 * std::log10(1e-6));
}

TEST_F(LevelScalerTest, ToNormalizedInvertsBothPieces)
{
    EXPECT_FLOAT_EQ(scaler.toNormalized(level, 6.0f), 1.0f);
    EXPECT_FLOAT_EQ(scaler.toNormalized(level, -6.0f), 0.5f);
    EXPECT_FLOAT_EQ(scaler.toNormalized(level, 0.0f), 0.75f);
    EXPECT_FLOAT_EQ(scaler.toNormalized(level, -12.0f), std::pow(10.0, -12.0 / 19.93));
    // -96 dB is not 0: 10^(-96/19.93) is about 0.000015.
    EXPECT_FLOAT_EQ(scaler.toNormalized(level, -96.0f), std::pow(10.0, -96.0 / 19.93));
    EXPECT_NEAR(scaler.toNormalized(level, -96.0f), 0.0000155, 1e-6);
    EXPECT_EQ(scaler.toNormalized(level, 20.0f), 1.0f);
    EXPECT_EQ(scaler.toNormalized(level, -INFINITY), 0.0f);
    EXPECT_EQ(scaler.toNormalized(level, NAN), 0.0f);
    for (const float n : {0.01f, 0.2f, 0.5f, 0.6f, 0.9f})
        EXPECT_NEAR(scaler.toNormalized(level, scaler.toPlain(level, n)), n, 1e-5) << n;
}

TEST_F(LevelScalerTest, ParameterDisplaysWithItsFormat)
{
    level.setScaler(std::make_shared<LevelScaler>());
    level.setNormalized(0.75f);
    EXPECT_EQ(level.getDisplay(), "+0");
    EXPECT_EQ(level.formatValue(-12.0), "-12dB");
    level.setNormalized(0.0f);
    EXPECT_EQ(level.getValue(), -96.0f);
}

} // namespace
} // namespace Tessera
