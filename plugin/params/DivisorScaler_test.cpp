/*
 * Checks the divisor scale both directly and through a parameter that uses it. Display and
 * conversion are called on the scaler itself, whereas parsing goes through the parameter's
 * setFromDisplay, so limits and stored value are covered too.
 */
#include "params/DivisorScaler.h"

#include "params/TSFScaledFloat.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tessera
{
namespace
{

class DivisorScalerTest : public ::testing::Test
{
protected:
    // Without this the parameter would not parse its text as a fraction.
    DivisorScalerTest() { divisor.setScaler(scaler); }

    std::shared_ptr<DivisorScaler> scaler = std::make_shared<DivisorScaler>();
    TSFScaledFloat divisor{6, 1.0f, 0.0625f, 16.0f, "LFODivisor", "", "%2.4f", "%f"};
};

TEST_F(DivisorScalerTest, DisplaysTheNearestSimpleFraction)
{
    const struct
    {
        float value;
        const char* text;
    } cases[] = {
        {1.0f, " 1/ 1"},
        {0.0625f, " 1/16"},
        {16.0f, "16/ 1"},
        {0.75f, " 3/ 4"},
        {1.5f, " 3/ 2"},
        {8.0f, " 8/ 1"},
        {0.375f, " 3/ 8"},
        // 3 -> 0.048, 16 -> 0.018: sixteenths win.
        {0.7f, "11/16"},
        // 8 and 16 both err by 0.25: the earlier candidate stays.
        {0.1f, " 1/ 8"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scaler->display(divisor, c.value), c.text) << c.value;
}

TEST_F(DivisorScalerTest, DisplayOfDegenerateValuesStaysDefined)
{
    // For 0 the error is NaN, and for 0.001 each numerator rounds to 0 with an error of exactly 1;
    // neither beats the starting error, so the denominator stays 1.
    EXPECT_EQ(scaler->display(divisor, 0.0f), " 0/ 1");
    EXPECT_EQ(scaler->display(divisor, 0.001f), " 0/ 1");
    // The numerator is saturated to the largest 32-bit integer.
    EXPECT_EQ(scaler->display(divisor, 1e30f), "2147483647/ 1");
    // The text is not compared here; the calls only have to return.
    scaler->display(divisor, std::nanf(""));
    scaler->display(divisor, -INFINITY);
}

TEST_F(DivisorScalerTest, ParsesNumbersAndFractions)
{
    const struct
    {
        const char* text;
        float value;
    } cases[] = {
        {" 3/ 4", 0.75f}, {"3:4", 0.75f}, {"0.75", 0.75f}, {"1/16", 0.0625f}, {"16/ 1", 16.0f},
        {"3/0", 3.0f},    {"100", 16.0f}, {"1:2/4", 0.5f}, {"4/1:2", 4.0f},   {"1/1000", 0.0625f},
    };
    for (const auto& c : cases)
    {
        // A known start value keeps one case's result from passing for the next.
        divisor.setPlain(1.0f);
        EXPECT_TRUE(divisor.setFromDisplay(c.text)) << c.text;
        EXPECT_EQ(divisor.getValue(), c.value) << c.text;
    }
}

TEST_F(DivisorScalerTest, UnreadableTextLeavesTheValue)
{
    // "/4" has no numerator to read, and "nan/1" yields NaN, which is refused after the division.
    for (const char* text : {"", "abc", "/4", ":", "x/y", "nan", "nan/1"})
    {
        divisor.setPlain(2.0f);
        EXPECT_FALSE(divisor.setFromDisplay(text)) << text;
        EXPECT_EQ(divisor.getValue(), 2.0f) << text;
    }
    EXPECT_FALSE(divisor.setFromDisplay(nullptr));
}

TEST_F(DivisorScalerTest, ConvertsOnAPowerOfTwoScale)
{
    EXPECT_FLOAT_EQ(scaler->toPlain(divisor, 0.0f), 0.0625f);
    EXPECT_FLOAT_EQ(scaler->toPlain(divisor, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(scaler->toPlain(divisor, 1.0f), 16.0f);
    EXPECT_FLOAT_EQ(scaler->toPlain(divisor, 0.3f), std::pow(2.0f, 8.0f * 0.3f - 4.0f));
    // Positions outside [0, 1] are held at the ends before the power is taken.
    EXPECT_FLOAT_EQ(scaler->toPlain(divisor, 5.0f), 16.0f);
    EXPECT_FLOAT_EQ(scaler->toPlain(divisor, -5.0f), 0.0625f);

    EXPECT_FLOAT_EQ(scaler->toNormalized(divisor, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(scaler->toNormalized(divisor, 4.0f), 0.75f);
    // log2(3) is about 1.585, so the position is about 5.585 / 8 = 0.698.
    EXPECT_FLOAT_EQ(scaler->toNormalized(divisor, 3.0f), (std::log2(3.0f) + 4.0f) / 8.0f);
    EXPECT_FLOAT_EQ(scaler->toNormalized(divisor, 0.001f), 0.0f);
    EXPECT_FLOAT_EQ(scaler->toNormalized(divisor, 1000.0f), 1.0f);
    EXPECT_FLOAT_EQ(scaler->toNormalized(divisor, 0.0f), 0.0f);
    // The logarithm of a negative value is NaN, so this result also depends on how the clamp
    // helpers treat NaN.
    EXPECT_FLOAT_EQ(scaler->toNormalized(divisor, -1.0f), 0.0f);
    EXPECT_EQ(scaler->getLowerLimit(), 0.0625f);
    EXPECT_EQ(scaler->getUpperLimit(), 16.0f);
}

} // namespace
} // namespace Tessera
