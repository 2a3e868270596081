#include "gui/TSFMeterHorizontal.h"
#include "gui/TSFMeterIndex.h"
#include "gui/testing/GuiTestEditor.h"
#include "params/TSFParameterBase.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tessera;
using namespace Tessera::testing;

TEST(TSFMeterIndex, SegmentsOfTheScaleSitWhereTheTableSays)
{
    const struct
    {
        double db;
        double position;
    } cases[] = {{-144.0, 0.0},    {-96.0, 0.0},     {-72.0, 0.5 / 6},
                 {-48.0, 1.0 / 6}, {-30.0, 2.5 / 6}, {-6.0, 5.0 / 6},
                 {-3.0, 5.5 / 6},  {0.0, 1.0},       {6.0, 1.0}};
    for (const auto& c : cases)
        EXPECT_NEAR(TSFMeterIndex::position(c.db), c.position, 1e-12) << c.db;
}

TEST(TSFMeterIndex, TableConversionFollowsTwentyLogTenWithinAHundredthOfADecibel)
{
    for (float a : {1e-6f, 0.001f, 0.0316f, 0.25f, 0.5f, 0.7071f, 1.0f, 1.5f, 3.9f, 100.0f})
        EXPECT_NEAR(TSFMeterIndex::amplitudeToDecibels(a), 20.0 * std::log10(a), 0.01) << a;
    EXPECT_EQ(TSFMeterIndex::amplitudeToDecibels(0.0f), -144.0f);
    EXPECT_EQ(TSFMeterIndex::amplitudeToDecibels(6.0e-8f), -144.0f);
}

namespace
{

/** A 120-pixel meter of the gain parameter; fall rate, hold time and peak fall rate come
    from parameters (the test sets them). */
class MeterFixture : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        editor->build = [this](GuiTestEditor& e)
        {
            meter = e.addControl(std::make_unique<TSFMeterHorizontal>(
                CRect::at(40, 20, 120, 10), ShellTestParameter::meter, e.getBitmap(7),
                e.getBitmap(6), ShellTestParameter::amount, ShellTestParameter::width,
                ShellTestParameter::gain));
        };
        openAndDraw();
        parameter(ShellTestParameter::amount)->setPlainAndGet(10.0); // falls 10 dB/s
        parameter(ShellTestParameter::width)->setPlainAndGet(1.0);   // holds 1 s
        parameter(ShellTestParameter::gain)->setPlainAndGet(5.0);    // peak falls 5 dB/s
    }
    TSFMeterHorizontal* meter = nullptr;
};

} // namespace

TEST_F(MeterFixture, MinusSixDecibelsLightFiveSixthsAndMinus120Nothing)
{
    meter->setLevel(0.5011872f, 0.0); // -6 dB
    EXPECT_EQ(meter->levelPixels(), 100);
    editor->idle();
    EXPECT_EQ(image().at(40 + 99, 25), 0xFFFF0000u);  // on image up to the level
    EXPECT_EQ(image().at(40 + 100, 25), 0xFFFF0000u); // the peak marker, two pixels
    EXPECT_EQ(image().at(40 + 102, 25), 0xFF202020u); // off image beyond
    EXPECT_EQ(image().at(40 + 60, 35), 0xFF808080u);  // nothing outside the meter
    auto quiet = std::make_unique<TSFMeterHorizontal>(CRect::at(0, 0, 120, 10), 4, nullptr, nullptr,
                                                      -1, -1, -1);
    quiet->setLevel(1e-6f, 0.0); // -120 dB
    EXPECT_EQ(quiet->levelPixels(), 0);
    EXPECT_EQ(quiet->peakPixels(), -1);
}

TEST_F(MeterFixture, LevelFallsAtItsRateAndThePeakHoldsThenFalls)
{
    meter->setLevel(1.0f, 0.0); // 0 dB
    meter->setLevel(0.0f, 0.5); // silence: falls 10 dB/s for 0.5 s
    EXPECT_NEAR(meter->levelDecibels(), -5.0, 1e-3);
    EXPECT_NEAR(meter->peakDecibels(), 0.0, 1e-3); // held for 1 s
    meter->setLevel(0.0f, 1.5);
    EXPECT_NEAR(meter->levelDecibels(), -15.0, 1e-3);
    EXPECT_NEAR(meter->peakDecibels(), -5.0, 1e-3); // hold over: 5 dB/s for the last second
    meter->setLevel(2.0f, 1.6);                     // +6 dB: at once
    EXPECT_NEAR(meter->levelDecibels(), 20 * std::log10(2.0), 0.01);
    EXPECT_EQ(meter->levelPixels(), 120);
}
