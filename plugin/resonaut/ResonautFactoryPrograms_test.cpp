/*
 * Checks the built factory bank against two tables of plain values, one row per program and one
 * per parameter. A fixture builds the bank into a fake before each test, and the tests reach
 * parameters by program and index. Expected display texts are formatted from the plain values
 * rather than copied from the factory rows, so a wrong text and a wrong number both show up. The
 * last tests move parameters and follow the change through the links from master to shadow.
 */
#include "resonaut/ResonautFactoryPrograms.h"

#include "params/LinkedParameter.h"
#include "params/ResFreqScaler.h"
#include "params/TSFParameterFlags.h"
#include "resonaut/ResonautParameterIndex.h"
#include "resonaut/testing/ProgramBankFake.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

namespace Tessera
{
namespace
{

namespace P = ResonautParameterIndex;

// Rows are matched to the bank by position, so their order is the program order. Several tests
// also use fixed program numbers: 0 is "Default", 1 "Data Entry", 2 "Drums Cool".
struct ExpectedProgram
{
    const char* name;
    // In parameter index order. The sign of a zero counts: -0.0 and 0.0 are different
    // expectations, because the level format prints them as "-0" and "+0".
    std::array<double, P::soundCount> values;
};

// The factory programs as plain values (LFODivisor as a number).
const ExpectedProgram expectedPrograms[] = {
    {"Default", {0.0, 0.0,    1, 0.0, 0.0, 120.0, 1.0,  0,     0.0,    0,
                 0.0, 1000.0, 0, 1,   0,   20.0,  10.0, 300.0, 5000.0, 0.0}},
    {"Data Entry", {-0.0,  -5.0,  1, 44.0, 0.0, 98.0, 0.0625, 3,     33.0,   0,
                    100.0, 780.0, 0, 1,    0,   46.0, 349.0,  170.0, 5000.0, 17.0}},
    {"Drums Cool", {-0.0, -5.0,  1, 78.0, 82.0, 78.0, 1.0,   0,    13.0,   0,
                    40.0, 120.0, 2, 1,    0,    1.0,  259.0, 99.0, 5000.0, 49.0}},
    {"Drums Krazy", {-0.0,  -5.0, 1, 69.0, 8.0, 90.0, 0.0625, 0,    22.0,   0,
                     100.0, 95.0, 1, 1,    0,   5.0,  224.0,  72.0, 5000.0, 62.0}},
    {"Fall Out", {0.0,  0.0,   1, 40.0, 65.0, 120.0, 1.0,   1,    24.0,   2,
                  18.0, 261.0, 2, 1,    0,    1.0,   224.0, 10.0, 5000.0, 100.0}},
    {"False", {0.0,  -6.0,  1, 22.0, 70.0, 100.0, 1.0,   0,     0.0,    2,
               57.0, 152.0, 2, 0,    1,    1.0,   286.0, 153.0, 5000.0, 64.0}},
    {"Piong Poing", {-0.0, -3.0,  1, 76.0, 85.0, 78.0, 1.0,   0,    23.0,   0,
                     70.0, 257.0, 1, 0,    0,    14.0, 153.0, 10.0, 5000.0, 57.0}},
    {"Ping Ploing (Drums)", {-0.0,  6.0,  0, 10.0, 0.0, 90.0, 0.0625, 2,    22.0,   0,
                             100.0, 75.0, 0, 1,    0,   17.0, 251.0,  10.0, 5000.0, 100.0}},
    {"Poor Piano", {-0.0, -0.0,   1, 57.0, 19.0, 78.0, 4.0,   0,     12.0,   0,
                    65.0, 1209.0, 2, 1,    1,    23.0, 224.0, 108.0, 5000.0, 10.0}},
    {"Real AM Big Beat", {-0.0, -11.0, 0, 100.0, 40.0, 90.0, 8.0,   3,     46.0,   0,
                          60.0, 192.0, 0, 0,     1,    44.0, 108.0, 153.0, 5000.0, 100.0}},
    {"Real AM Electro", {-0.0, -11.0, 0, 100.0, 40.0, 90.0, 8.0,   3,     46.0,   0,
                         60.0, 192.0, 0, 1,     1,    44.0, 108.0, 153.0, 5000.0, 100.0}},
    {"Self Oscillating Doom", {0.0,   -6.0, 1, 100.0, 0.0, 30.0, 1.0,   0,    -14.0,  0,
                               100.0, 26.0, 2, 1,     0,   1.0,  224.0, 10.0, 5000.0, 0.0}},
    {"Singing Guitar", {-0.0, -3.0,  1, 62.0, 0.0, 96.0, 1.0,  3,    5.0,    0,
                        69.0, 557.0, 2, 1,    0,   1.0,  10.0, 10.0, 5000.0, 78.0}},
    {"Stereo Hi Pass", {0.0,  -6.0,   1, 0.0, 0.0, 30.0, 1.0,   0,    39.0,   0,
                        52.0, 2107.0, 2, 0,   1,   1.0,  224.0, 10.0, 5000.0, 0.0}},
    {"Swing Sax", {-0.0, -1.0,  1, 44.0, 37.0, 114.0, 8.0,   0,    7.0,    0,
                   92.0, 235.0, 1, 1,    0,    8.0,   188.0, 63.0, 5000.0, 52.0}},
    {"Swing Slow Guitar", {-0.0, -5.0,   1, 82.0, 38.0, 78.0, 16.0, 0,    54.0,   0,
                           72.0, 2368.0, 1, 0,    0,    1.0,  99.0, 10.0, 5000.0, 41.0}},
    {"Swing Slow Low", {-0.0, -5.0,  1, 55.0, 46.0, 78.0, 16.0,  0,     20.0,   0,
                        60.0, 694.0, 1, 0,    0,    26.0, 215.0, 259.0, 5000.0, 34.0}},
    {"This is a Sax!", {-0.0, -5.0,   1, 64.0, 73.0, 78.0, 16.0, 0,    -13.0,  0,
                        60.0, 7189.0, 2, 1,    1,    1.0,  10.0, 10.0, 5000.0, -60.0}},
    {"Zapper", {0.0,  -6.0,   1, 100.0, 28.0, 120.0, 0.0625, 1,    24.0,   0,
                52.0, 2403.0, 2, 1,     0,    50.0,  117.0,  10.0, 5000.0, 100.0}},
};

struct ExpectedParameter
{
    const char* name;
    const char* unit;
    double min;
    double max;
    double defaultValue;
    const char* displayFormat; // null: the divisor's fraction
    std::uint32_t flags;
};

// The two masks share no bit, and getFlags is compared for equality, so one bit too many fails as
// surely as one too few.
constexpr std::uint32_t hostFlags = 69;
constexpr std::uint32_t internalFlags = 42;

// Row number is parameter index. Rows 0-19 are the sound parameters, row 20 is the one further
// host parameter, and the rest are internal. Rows 25, 26 and 27 repeat the range, unit and format
// of their masters 8, 19 and 11.
const ExpectedParameter expectedParameters[P::count] = {
    {"In Level: ", "dB", -96, 6, 0, "%+2.0f", hostFlags},
    {"Out Level: ", "dB", -96, 6, 0, "%+2.0f", hostFlags},
    {"SoftSat", "", 0, 1, 1, "%d", hostFlags},
    {"Drive", "%", 0, 100, 0, "%3.0f", hostFlags},
    {"Damp", "%", 0, 100, 0, "%3.0f", hostFlags},
    {"LFOSpeed", "BPM", 30, 300, 120, "%3.f", hostFlags},
    {"LFODivisor", "", 0.0625, 16, 1, nullptr, hostFlags},
    {"LFOShape", "", 0, 3, 0, "%d", hostFlags},
    {"LFOAmount", "", -100, 100, 0, "%3.0f", hostFlags},
    {"LFOSync", "", 0, 2, 0, "%d", hostFlags},
    {"Resonance", "%", 0, 100, 0, "%3.0f", hostFlags},
    {"CutOff", "Hz", 22, 20000, 1000, "%5.0f", hostFlags},
    {"Slope", "dB/Oct", 0, 2, 0, "%d", hostFlags},
    {"Phase", "", 0, 1, 1, "%d", hostFlags},
    {"LpHp", "", 0, 1, 0, "%d", hostFlags},
    {"EnvAttack", "ms", 1, 100, 20, "%3.0f", hostFlags},
    {"EnvHold", "ms", 10, 500, 10, "%3.0f", hostFlags},
    {"EnvDecay", "ms", 10, 500, 300, "%3.0f", hostFlags},
    {"EnvAverage", "ms", 100, 10000, 5000, "%5.0f", hostFlags},
    {"EnvAmount", "", -100, 100, 0, "%3.0f", hostFlags},
    {"", "", 0, 1, 0, "%f", hostFlags},
    {"", "", 0, 12, 12, "%f", internalFlags},
    {"", "", 0, 999999, 2, "%f", internalFlags},
    {"", "", 0, 12, 6, "%f", internalFlags},
    {"", "", 0, 1, 0, "%f", internalFlags},
    {"", "", -100, 100, 0, "%3.0f", internalFlags},
    {"", "", -100, 100, 0, "%3.0f", internalFlags},
    {"", "Hz", 22, 20000, 1000, "%5.0f", internalFlags},
    {"", "", 0, 1, 0, "%d", internalFlags},
    {"", "", 0, 1, 0, "%f", internalFlags},
    {"", "", 0, 1, 0, "%f", internalFlags},
    {"", "", 0, 1, 0, "%f", internalFlags},
    {"", "", 0, 1, 0, "%f", internalFlags},
};

// Formats a plain value as the parameter should show it. The "%d" rows need their own branch
// because passing a double to that conversion is undefined, so the value is converted to int
// first.
std::string expectedDisplay(const ExpectedParameter& parameter, double value)
{
    char text[64];
    if (!parameter.displayFormat)
    {
        // The divisor as a fraction: whole multiples over 1, parts as 1 over a whole number.
        const int numerator = value >= 1.0 ? int(std::lround(value)) : 1;
        // For example 0.0625 gives 1 over lround(16.0), shown as " 1/16", while 4.0 gives " 4/ 1";
        // each number is padded to two characters.
        const int denominator = value >= 1.0 ? 1 : int(std::lround(1.0 / value));
        std::snprintf(text, sizeof text, "%2d/%2d", numerator, denominator);
    }
    else if (std::string(parameter.displayFormat) == "%d")
        std::snprintf(text, sizeof text, "%d", int(value));
    else
        std::snprintf(text, sizeof text, parameter.displayFormat, value);
    return text;
}

// GoogleTest makes a new fixture object for each test, so one test may move parameters without
// disturbing the values another expects.
class ResonautFactoryProgramsTest : public ::testing::Test
{
protected:
    void SetUp() override { scaler = ResonautFactoryPrograms::build(bank); }

    // Throws instead of asserting, since the ASSERT macros cannot be used in a function that
    // returns a value. GoogleTest reports the exception as a failure of the running test.
    TSFParameterBase& parameter(int program, int index)
    {
        TSFParameterBase* p = bank.bankParameter(program, index);
        if (!p)
            throw std::runtime_error("missing parameter");
        return *p;
    }

    testing::ProgramBankFake bank;
    std::shared_ptr<const ResFreqScaler> scaler;
};

TEST_F(ResonautFactoryProgramsTest, BankHoldsNineteenProgramsOfThirtyThreeParametersInIndexOrder)
{
    ASSERT_EQ(bank.bankSize(), 19);
    for (const auto& program : bank.bank)
    {
        // Fatal, because the remaining checks mean little for a program of the wrong size.
        ASSERT_EQ(program.parameters.size(), 33u);
        int hostCount = 0;
        for (std::size_t i = 0; i < program.parameters.size(); ++i)
        {
            // Position in the vector and the parameter's own index must agree.
            EXPECT_EQ(program.parameters[i]->getIndex(), int(i));
            hostCount += program.parameters[i]->hasFlags(ParameterFlags::host) ? 1 : 0;
        }
        // The 20 sound parameters plus the one at row 20 of the table.
        EXPECT_EQ(hostCount, 21);
    }
    ASSERT_NE(scaler, nullptr);
}

TEST_F(ResonautFactoryProgramsTest, ParametersCarryTheirNamesUnitsRangesFormatsAndFlags)
{
    for (int index = 0; index < P::count; ++index)
    {
        SCOPED_TRACE(index);
        const ExpectedParameter& e = expectedParameters[index];
        TSFParameterBase& p = parameter(0, index);
        EXPECT_EQ(p.getName(), e.name);
        EXPECT_EQ(p.getUnit(), e.unit);
        // Both sides are narrowed to float, so the limits are compared at single precision.
        EXPECT_FLOAT_EQ(float(p.getMin()), float(e.min));
        EXPECT_FLOAT_EQ(float(p.getMax()), float(e.max));
        EXPECT_EQ(p.getFlags(), e.flags);
        // The divisor has no printf format to compare; its fraction text is checked with the
        // program values instead.
        if (e.displayFormat)
        {
            EXPECT_EQ(p.getDisplayFormat(), e.displayFormat);
        }
        // Internal parameters keep their defaults in every factory program.
        if (index >= P::spare)
        {
            EXPECT_FLOAT_EQ(float(parameter(7, index).getPlain()), float(e.defaultValue));
        }
    }
    // "%f" prints six decimals, hence this text for the default 0.
    EXPECT_EQ(parameter(0, P::spare).getDisplay(), "0.000000");
}

TEST_F(ResonautFactoryProgramsTest, EveryProgramHasTheTableValuesAndDisplayTexts)
{
    for (int program = 0; program < 19; ++program)
    {
        const ExpectedProgram& e = expectedPrograms[program];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(bank.bank[std::size_t(program)].name, e.name);
        EXPECT_LE(std::string(e.name).size(), 23u);
        for (int index = 0; index < P::soundCount; ++index)
        {
            SCOPED_TRACE(index);
            TSFParameterBase& p = parameter(program, index);
            const double value = e.values[std::size_t(index)];
            // The tolerance grows with the value but never drops below 1e-4: CutOff 780 may be off
            // by 0.078, a divisor of 0.0625 by 0.0001.
            EXPECT_NEAR(p.getPlain(), value, 1e-4 * std::max(1.0, std::fabs(value)));
            // EXPECT_NEAR takes -0.0 and 0.0 as equal, so the sign needs a check of its own.
            EXPECT_EQ(std::signbit(p.getPlain()), std::signbit(value));
            // Also tighter than the tolerance for large values: 7189 may be off by about 0.72
            // above, but 7188.4 would show as " 7188" and fail here.
            EXPECT_EQ(p.getDisplay(), expectedDisplay(expectedParameters[index], value));
        }
    }
}

// Covers the internal parameters too. Program 0 is filled from display texts like the others, so
// its texts must read back to exactly the defaults.
TEST_F(ResonautFactoryProgramsTest, DefaultProgramHoldsTheDefaults)
{
    for (int index = 0; index < P::count; ++index)
        EXPECT_FLOAT_EQ(float(parameter(0, index).getPlain()),
                        float(expectedParameters[index].defaultValue))
            << index;
}

TEST_F(ResonautFactoryProgramsTest, HostValuesOfTheDefaultsFollowTheirScales)
{
    // The scale starts at 22.05 and spans a factor of 990; it is not taken from the parameter's
    // limits. A logarithmic scale from 22 to 20000 would give about 0.560 and fail.
    EXPECT_NEAR(parameter(0, P::cutOff).getNormalized(), std::log(1000.0 / 22.05) / std::log(990.0),
                1e-5);
    EXPECT_NEAR(parameter(0, P::cutOff).getNormalized(), 0.5530, 1e-4);
    // Linear from -96 to 6: (0 + 96) / (6 + 96).
    EXPECT_NEAR(parameter(0, P::inLevel).getNormalized(), 96.0 / 102.0, 1e-6);
    // Linear from 30 to 300: (120 - 30) / (300 - 30) = 90 / 270.
    EXPECT_NEAR(parameter(0, P::lfoSpeed).getNormalized(), 1.0 / 3.0, 1e-6);
    // Logarithmic: 1 is four doublings above 1/16 and four below 16, so it lies in the middle. A
    // linear scale would put it near 0.059.
    EXPECT_NEAR(parameter(0, P::lfoDivisor).getNormalized(), 0.5, 1e-6);
}

TEST_F(ResonautFactoryProgramsTest, DataEntryShowsMinusZeroAndASixteenthDivisor)
{
    EXPECT_EQ(parameter(1, P::inLevel).getDisplay(), "-0");
    EXPECT_EQ(parameter(1, P::lfoDivisor).getDisplay(), " 1/16");
    // Dividing by the divisor makes a small one fast: 98 / 0.0625 = 1568 cycles a minute, or 26.13
    // a second.
    const double rate =
        parameter(1, P::lfoSpeed).getPlain() / parameter(1, P::lfoDivisor).getPlain() / 60.0;
    EXPECT_NEAR(rate, 26.13, 0.01);
}

// Guards the order of the build. Had the links been made before the texts were set, the masters'
// changes would have carried the shadows along to 33, 17 and 780.
TEST_F(ResonautFactoryProgramsTest, ShadowsKeepTheirDefaultsThroughTheFactoryBuild)
{
    // "Data Entry" has LFOAmount 33, EnvAmount 17 and CutOff 780; the links came afterwards.
    EXPECT_FLOAT_EQ(float(parameter(1, P::lfoAmountShadow).getPlain()), 0.0f);
    EXPECT_FLOAT_EQ(float(parameter(1, P::envAmountShadow).getPlain()), 0.0f);
    EXPECT_FLOAT_EQ(float(parameter(1, P::cutOffShadow).getPlain()), 1000.0f);
}

TEST_F(ResonautFactoryProgramsTest, MastersMoveTheirShadowsByTheirChangeInTheirOwnProgramOnly)
{
    // A cast to a reference throws std::bad_cast when the parameter is of another type, which
    // fails the test.
    auto& cutOff = dynamic_cast<LinkedParameter&>(parameter(0, P::cutOff));
    // Master and shadow both start at 1000, so the change of +500 brings the shadow to 1500 as
    // well.
    cutOff.setPlain(1500.0f);
    EXPECT_FLOAT_EQ(float(parameter(0, P::cutOffShadow).getPlain()), 1500.0f);

    auto& lfoAmount = dynamic_cast<LinkedParameter&>(parameter(0, P::lfoAmount));
    lfoAmount.setPlain(90.0f);
    EXPECT_FLOAT_EQ(float(parameter(0, P::lfoAmountShadow).getPlain()), 90.0f);
    // Only the step from 90 to 100 is passed on, +10 on top of the shadow's 90.
    lfoAmount.setPlain(100.0f);
    EXPECT_FLOAT_EQ(float(parameter(0, P::lfoAmountShadow).getPlain()), 100.0f);
    // Setting the same value again is a change of 0.
    lfoAmount.setPlain(100.0f);
    EXPECT_FLOAT_EQ(float(parameter(0, P::lfoAmountShadow).getPlain()), 100.0f);

    auto& envAmount = dynamic_cast<LinkedParameter&>(parameter(0, P::envAmount));
    envAmount.setPlain(-30.0f);
    EXPECT_FLOAT_EQ(float(parameter(0, P::envAmountShadow).getPlain()), -30.0f);

    // Program 1 has links of its own, so its shadows must still hold their defaults.
    EXPECT_FLOAT_EQ(float(parameter(1, P::cutOffShadow).getPlain()), 1000.0f);
    EXPECT_FLOAT_EQ(float(parameter(1, P::lfoAmountShadow).getPlain()), 0.0f);
    // The shadow is a slave, not a master: moving it leaves the master alone.
    dynamic_cast<LinkedParameter&>(parameter(0, P::cutOffShadow)).setPlain(500.0f);
    EXPECT_FLOAT_EQ(float(cutOff.getPlain()), 1500.0f);
}

TEST_F(ResonautFactoryProgramsTest, ShadowOfAMovedMasterStaysInItsRange)
{
    auto& lfoAmount = dynamic_cast<LinkedParameter&>(parameter(2, P::lfoAmount));
    auto& shadow = dynamic_cast<LinkedParameter&>(parameter(2, P::lfoAmountShadow));
    // Sets the shadow apart from its master, which is at 13 in this program, so that following the
    // change differs from copying the value.
    shadow.setPlain(95.0f);
    // The master goes from 13 to 33. The shadow would reach 95 + 20 = 115 and is held at its
    // maximum of 100; a copied value would be 33.
    lfoAmount.setPlain(lfoAmount.getValue() + 20.0f);
    EXPECT_FLOAT_EQ(shadow.getValue(), 100.0f);
}

} // namespace
} // namespace Tessera
