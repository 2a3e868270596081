/*
 * Checks that a scaled parameter is linear without a scaler or with the base one, and follows its
 * scaler in conversions, display and text once one is set. A small squaring scaler shows the calls
 * passing through; the fraction and logarithmic scalers are then tried on an LFO divisor and a
 * cutoff frequency.
 */
#include "params/TSFScaledFloat.h"

#include "params/DivisorScaler.h"
#include "params/ResFreqScaler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tessera
{
namespace
{

/** A scaler that squares n, to see that the parameter asks it. */
struct SquareScaler : TSFScaler
{
    SquareScaler() : TSFScaler(0.0f, 1.0f) {}
    float toPlain(const TSFScaledFloat& p, float n) const override
    {
        // Calls linearToPlain and not p.toPlain, which would ask this scaler again without end.
        return p.linearToPlain(n * n);
    }
    float toNormalized(const TSFScaledFloat& p, float v) const override
    {
        return std::sqrt(p.linearToNormalized(v));
    }
    std::string display(const TSFScaledFloat&, float v) const override
    {
        return "<" + std::to_string(static_cast<int>(v)) + ">";
    }
};

TEST(TSFScaledFloat, WithoutScalerConvertsLinearly)
{
    TSFScaledFloat tempo(5, 120.0f, 30.0f, 300.0f, "LFOSpeed", "BPM", "%3.f");
    // (120 - 30) / (300 - 30) is 90 / 270, a third.
    EXPECT_FLOAT_EQ(tempo.getNormalized(), 1.0f / 3.0f);
    EXPECT_EQ(tempo.getDisplay(), "120");
    // The width of three in the format pads 98 with a space; formatValue adds the unit, getDisplay
    // does not.
    EXPECT_EQ(tempo.formatValue(98.0), " 98BPM");
    EXPECT_TRUE(tempo.setFromDisplay("98"));
    EXPECT_EQ(tempo.getValue(), 98.0f);
}

TEST(TSFScaledFloat, TheBaseScalerBehavesAsNoScaler)
{
    TSFScaledFloat p(0, 10.0f, 0.0f, 40.0f, "", "ms", "%3.0f");
    p.setScaler(std::make_shared<TSFScaler>(0.0f, 40.0f));
    EXPECT_FLOAT_EQ(p.getNormalized(), 0.25f);
    p.setNormalized(0.5f);
    EXPECT_EQ(p.getValue(), 20.0f);
    EXPECT_EQ(p.getDisplay(), " 20");
    EXPECT_TRUE(p.setFromDisplay("30"));
    EXPECT_EQ(p.getValue(), 30.0f);
}

TEST(TSFScaledFloat, AScalerReplacesConversionsAndDisplay)
{
    TSFScaledFloat p(0, 0.0f, 0.0f, 100.0f, "", "u", "%f");
    p.setScaler(std::make_shared<SquareScaler>());
    p.setNormalized(0.5f);
    // 0.5 squared is 0.25, a quarter of 0 to 100; the square root then takes it back to 0.5.
    EXPECT_EQ(p.getValue(), 25.0f);
    EXPECT_FLOAT_EQ(p.getNormalized(), 0.5f);
    EXPECT_EQ(p.getDisplay(), "<25>");
    EXPECT_EQ(p.formatValue(64.0), "<64>u");
    EXPECT_EQ(p.formatValue(1e9), "<100>u");
    EXPECT_EQ(p.formatValue(std::nan("")), "<0>u");
    EXPECT_EQ(p.getValue(), 25.0f) << "formatValue must not touch the value";
}

TEST(TSFScaledFloat, CloneAndCopyShareTheScaler)
{
    const auto scaler = std::make_shared<DivisorScaler>();
    TSFScaledFloat divisor(6, 1.0f, 0.0625f, 16.0f, "LFODivisor", "", "%2.4f");
    divisor.setScaler(scaler);
    const auto c = divisor.clone();
    const TSFParameterBase& made = *c;
    // typeid on the reference gives the object's real class, so a clone cut down to the base class
    // would fail here.
    EXPECT_EQ(typeid(made), typeid(TSFScaledFloat));
    EXPECT_EQ(static_cast<TSFScaledFloat&>(*c).getScaler(), scaler);
    EXPECT_EQ(c->getDisplay(), " 1/ 1");

    TSFScaledFloat plain(6, 4.0f, 0.0625f, 16.0f);
    EXPECT_TRUE(plain.copyFrom(divisor));
    EXPECT_EQ(plain.getScaler(), scaler);
    // The four holders are the local pointer, divisor, its clone and plain.
    EXPECT_EQ(scaler.use_count(), 4);
}

TEST(TSFScaledFloat, DivisorParameterShowsAndReadsFractions)
{
    TSFScaledFloat divisor(6, 1.0f, 0.0625f, 16.0f, "LFODivisor", "", "%2.4f");
    divisor.setScaler(std::make_shared<DivisorScaler>());
    // Linearly, 1 would sit at 0.9375 / 15.9375, about 0.059; the scaler puts it in the middle of
    // 1/16 to 16.
    EXPECT_FLOAT_EQ(divisor.getNormalized(), 0.5f);
    EXPECT_TRUE(divisor.setFromDisplay("1/16"));
    EXPECT_EQ(divisor.getValue(), 0.0625f);
    EXPECT_EQ(divisor.getDisplay(), " 1/16");
    // 98 BPM over 1/16: the LFO runs at 98 / (1/16) / 60 Hz.
    EXPECT_NEAR(98.0 / divisor.getValue() / 60.0, 26.13, 0.005);
}

TEST(TSFScaledFloat, CutOffParameterUsesTheLogarithmicScale)
{
    TSFScaledFloat cutoff(11, 1000.0f, 22.0f, 20000.0f, "CutOff", "Hz", "%5.0f");
    cutoff.setScaler(std::make_shared<ResFreqScaler>());
    EXPECT_NEAR(cutoff.getNormalized(), std::log(1000.0 / 22.05) / std::log(990.0), 1e-6);
    EXPECT_NEAR(cutoff.getNormalized(), 0.5530, 5e-5);
    EXPECT_EQ(cutoff.getDisplay(), " 1000");
    EXPECT_EQ(cutoff.formatValue(1500.0), " 1500Hz");
    cutoff.setNormalized(0.0f);
    // The scale starts at 22.05, slightly above the parameter's minimum of 22.
    EXPECT_NEAR(cutoff.getValue(), 22.05f, 1e-4);
    cutoff.setNormalized(0.99f);
    // 22.05 * 990^0.99 is about 20374, so the result is held at the maximum of 20000.
    EXPECT_EQ(cutoff.getValue(), 20000.0f);
    cutoff.setNormalized(1e30f);
    EXPECT_EQ(cutoff.getValue(), 20000.0f);
    EXPECT_TRUE(cutoff.setFromDisplay("780"));
    EXPECT_EQ(cutoff.getValue(), 780.0f);
}

} // namespace
} // namespace Tessera
