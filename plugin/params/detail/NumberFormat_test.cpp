/*
 * Feeds tables of usable and unusable formats to the printing and scanning methods and compares
 * the exact text or number. For printing, the expected text shows that a bad conversion is
 * replaced and later ones become plain characters. For scanning, the tests also check that the
 * output variable is left alone when the answer is false.
 */
#include "params/detail/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using Tessera::detail::NumberFormat;

namespace
{

struct FormatCase
{
    const char* format;
    const char* expected;
};

TEST(NumberFormat, FloatSafeReplacesANonFloatFirstConversionAndKeepsTheRest)
{
    // 127 is the largest width or precision kept, so "%127.127f" stays and "%.200f" is replaced
    // whole. "%333333335e" would otherwise ask for hundreds of millions of characters.
    const FormatCase cases[] = {
        {"%d", "%5.0f"},
        {"%+3d dB", "%5.0f dB"},
        {"Hz %x!", "Hz %5.0f!"},
        {"%c", "%5.0f"},
        {"%s", "%5.0f"},
        {"%p", "%5.0f"},
        {"%n", "%5.0f"},
        {"%%", "%5.0f"},
        {"%3.f", "%3.f"},
        {"%+2.0f", "%+2.0f"},
        {"%2.4f", "%2.4f"},
        {"%Lf", "%f"},
        {"%e", "%e"},
        {"%*f", "%5.0f"},
        {"%333333335e", "%5.0f"},
        {"%.200f", "%5.0f"},
        {"%127.127f", "%127.127f"},
        {"%", "%5.0f"},
        {"no number", "no number"},
        {"", ""},
        // Later conversions would read arguments never passed: they become text.
        {"%f %d", "%f %%d"},
        {"%f%%", "%f%%"},
        {"%d %s", "%5.0f %%s"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberFormat::floatSafe(c.format), c.expected) << c.format;
}

TEST(NumberFormat, PrintFloatPrintsWithTheSafeFormat)
{
    EXPECT_EQ(NumberFormat::printFloat("%+2.0f", -0.0), "-0");
    EXPECT_EQ(NumberFormat::printFloat("%+2.0f", 0.0), "+0");
    EXPECT_EQ(NumberFormat::printFloat("%d", 42.4), "   42");
    EXPECT_EQ(NumberFormat::printFloat("%s", 1.0), "    1");
    EXPECT_EQ(NumberFormat::printFloat("%f %s %n", 1.0), "1.000000 %s %n");
    EXPECT_EQ(NumberFormat::printFloat("%Lf", 0.5), "0.500000");
    // The width is only a minimum. 1e30 prints every digit of the nearest double, which is why the
    // output length is measured and not assumed.
    EXPECT_EQ(NumberFormat::printFloat("%5.0f", 1e30), "1000000000000000019884624838656");
    EXPECT_EQ(NumberFormat::printFloat("%f", std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(NumberFormat::printFloat("plain", 3.0), "plain");
}

TEST(NumberFormat, PrintIntegerPassesTheArgumentTheConversionExpects)
{
    EXPECT_EQ(NumberFormat::printInteger("%d", 7), "7");
    // The argument is a 32-bit int, so the 'l' has to go before printing.
    EXPECT_EQ(NumberFormat::printInteger("%ld", -7), "-7");
    EXPECT_EQ(NumberFormat::printInteger("%x", 255), "ff");
    EXPECT_EQ(NumberFormat::printInteger("%5d%%", 3), "    3%");
    EXPECT_EQ(NumberFormat::printInteger("%f", 7), "7.000000");
    EXPECT_EQ(NumberFormat::printInteger("%s", 7), "7");
    // The star would take 7 as the width and then look for another argument; plain "%d" replaces
    // it.
    EXPECT_EQ(NumberFormat::printInteger("%*d", 7), "7");
    EXPECT_EQ(NumberFormat::printInteger("%d %s", 7), "7 %s");
}

struct ScanCase
{
    // The value is compared only when read is true.
    const char* format;
    const char* text;
    bool read;
    double value;
};

TEST(NumberFormat, ScanReadsExactlyOneNumberOfTheConvertedType)
{
    // "%d" stops at the dot, so "12.9" reads as 12 and still counts. In "%*s %f" the word is
    // skipped without assigning, which leaves one number.
    const ScanCase cases[] = {
        {"%f", "0.75", true, 0.75},
        {"%f", "  -12.5dB", true, -12.5},
        {"%f", "abc", false, 0},
        {"%f", "", false, 0},
        {"%d", "12", true, 12},
        {"%d", "12.9", true, 12},
        {"%x", "ff", true, 255},
        {"%hd", "-3", true, -3},
        {"%lf", "2.5", true, 2.5},
        {"%Lf", "2.5", true, 2.5},
        {"%*s %f", "gain 3", true, 3},
        {"x=%f", "x=4", true, 4},
        {"%s", "text", false, 0},
        {"%c", "t", false, 0},
        {"%[0-9]", "12", false, 0},
        {"%f%n", "1", false, 0},
        {"%p", "0x1", false, 0},
        {"%f %f", "1 2", false, 0},
        {"no conversion", "1", false, 0},
        {"%zd", "1", false, 0},
        {"%", "1", false, 0},
    };
    for (const auto& c : cases)
    {
        // A start value that no case yields, so that a write on failure would show.
        double v = -999.0;
        EXPECT_EQ(NumberFormat::scan(c.text, c.format, v), c.read) << c.format << " " << c.text;
        if (c.read)
            EXPECT_DOUBLE_EQ(v, c.value) << c.format << " " << c.text;
        else
            EXPECT_EQ(v, -999.0) << c.format << " " << c.text;
    }
}

TEST(NumberFormat, ScanRefusesNullTextAndFormatsWithEmbeddedZero)
{
    double v = 0;
    EXPECT_FALSE(NumberFormat::scan(nullptr, "%f", v));
    // The explicit length 5 puts the zero and the "%s" inside the view; without it the view would
    // end after "%f" and be accepted.
    EXPECT_FALSE(NumberFormat::scan("1", std::string_view("%f\0%s", 5), v));
}

TEST(NumberFormat, ScanOfAVeryLongNumberDoesNotFail)
{
    // Ten thousand nines exceed the float range, so sscanf stores infinity but still reports one
    // item read.
    const std::string digits(10000, '9');
    double v = 0;
    EXPECT_TRUE(NumberFormat::scan(digits.c_str(), "%f", v));
    EXPECT_TRUE(std::isinf(v));
}

} // namespace
