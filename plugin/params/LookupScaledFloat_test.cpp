/*
 * Checks table lookup in both directions, display strings, text input and copying on a four-entry
 * table with uneven steps, which tells position in the table from size of the value. Parameters
 * without a table, or with a single entry, are covered apart from the fixture. The expected values
 * follow from two roundings: by position when setting a normalised value, by midpoint when
 * starting from a plain value.
 */
#include "params/LookupScaledFloat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

namespace Tessera
{
namespace
{

constexpr float values[] = {1.0f, 2.0f, 5.0f, 10.0f};
// Three texts against four values, to show that the two tables are indexed separately; the null
// entry tests the empty text.
constexpr const char* names[] = {"low", "mid", nullptr};

class LookupScaledFloatTest : public ::testing::Test
{
protected:
    LookupScaledFloatTest() { p.setValueTable(values); }
    LookupScaledFloat p{0, 1.0f, 0.0f, 10.0f, "Steps", "", "%3.0f"};
};

TEST(LookupScaledFloat, WithoutTablesBehavesAsALinkedParameter)
{
    LookupScaledFloat amount(8, 0.0f, -100.0f, 100.0f, "LFOAmount", "", "%3.0f");
    EXPECT_TRUE(amount.hasLookup());
    amount.setNormalized(0.25f);
    EXPECT_EQ(amount.getValue(), -50.0f);
    EXPECT_EQ(amount.getDisplay(), "-50");
    EXPECT_TRUE(amount.setFromDisplay("33"));
    EXPECT_EQ(amount.getValue(), 33.0f);
    EXPECT_FLOAT_EQ(amount.getNormalized(), 133.0f / 200.0f);
}

TEST_F(LookupScaledFloatTest, SetNormalizedPicksTheNearestTableEntry)
{
    // table[floor(3 n + 0.5)]
    const struct
    {
        float n, value;
    } cases[] = {{0.0f, 1.0f},   {0.16f, 1.0f}, {0.17f, 2.0f}, {0.5f, 5.0f},
                 {0.84f, 10.0f}, {1.0f, 10.0f}, {-1.0f, 1.0f}, {7.0f, 10.0f}};
    // 3 * 0.16 + 0.5 = 0.98 stays at index 0, while 3 * 0.17 + 0.5 = 1.01 reaches index 1.
    for (const auto& c : cases)
    {
        p.setNormalized(c.n);
        EXPECT_EQ(p.getValue(), c.value) << c.n;
    }
    // NaN is ignored, so the 10 set by the last case remains.
    p.setNormalized(NAN);
    EXPECT_EQ(p.getValue(), 10.0f);
}

TEST_F(LookupScaledFloatTest, ToNormalizedSnapsAtTheMidpoint)
{
    const struct
    {
        float value, n;
    } cases[] = {{0.0f, 0.0f},     {1.0f, 0.0f},      {1.49f, 0.0f},
                 {1.5f, 1.0f / 3}, {3.49f, 1.0f / 3}, {3.5f, 2.0f / 3},
                 {10.0f, 1.0f},    {50.0f, 1.0f},     {NAN, 0.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(p.toNormalized(c.value), c.n) << c.value;
}

TEST_F(LookupScaledFloatTest, DisplayStringsFollowTheNormalisedValue)
{
    p.setDisplayStrings(names);
    p.setPlain(1.0f);
    EXPECT_EQ(p.getDisplay(), "low");
    p.setPlain(5.0f); // n = 2/3: floor(2/3 * 2 + 0.5) = 1
    EXPECT_EQ(p.getDisplay(), "mid");
    p.setPlain(10.0f);
    EXPECT_EQ(p.getDisplay(), "");
}

TEST_F(LookupScaledFloatTest, SetFromDisplaySnapsAndAppliesTheUnitSuffix)
{
    // 4 is past 3.5, the midpoint of 2 and 5, and snaps up.
    EXPECT_TRUE(p.setFromDisplay("4"));
    EXPECT_EQ(p.getValue(), 5.0f);
    // Without a callback the suffix has no effect; 3 is below 3.5 and snaps down.
    EXPECT_TRUE(p.setFromDisplay(" 3 Hz"));
    EXPECT_EQ(p.getValue(), 2.0f);
    EXPECT_TRUE(p.setFromDisplay("1e9"));
    EXPECT_EQ(p.getValue(), 10.0f);

    p.setUnitSuffixCallback([](std::string_view suffix) { return suffix == "k" ? 1000.0f : 0.5f; });
    EXPECT_TRUE(p.setFromDisplay("0.004k"));
    EXPECT_EQ(p.getValue(), 5.0f);
    // The blank is skipped along with the digit, so the callback gets "x": 8 * 0.5 = 4, which
    // snaps to 5.
    EXPECT_TRUE(p.setFromDisplay("8 x"));
    EXPECT_EQ(p.getValue(), 5.0f);

    for (const char* text : {"", "abc", "nan"})
    {
        EXPECT_FALSE(p.setFromDisplay(text)) << text;
        EXPECT_EQ(p.getValue(), 5.0f) << text;
    }
    EXPECT_FALSE(p.setFromDisplay(nullptr));
}

TEST_F(LookupScaledFloatTest, ClonesAndCopiesKeepTheTables)
{
    p.setDisplayStrings(names);
    const auto copy = p.clone();
    const TSFParameterBase& made = *copy;
    EXPECT_EQ(typeid(made), typeid(LookupScaledFloat));
    copy->setNormalized(0.5f);
    EXPECT_EQ(copy->getPlain(), 5.0f);
    EXPECT_EQ(copy->getDisplay(), "mid");

    LookupScaledFloat other(0, 0.0f, 0.0f, 10.0f);
    EXPECT_TRUE(other.copyFrom(p));
    other.setNormalized(0.2f);
    EXPECT_EQ(other.getPlain(), 2.0f);
}

TEST(LookupScaledFloat, ASingleEntryTableStaysDefined)
{
    // Declared before the parameter, whose span points into it. With one entry the index is 0 for
    // any n.
    constexpr float one[] = {3.0f};
    LookupScaledFloat p(0, 0.0f, 0.0f, 10.0f);
    p.setValueTable(one);
    p.setNormalized(0.7f);
    EXPECT_EQ(p.getValue(), 3.0f);
    EXPECT_EQ(p.getNormalized(), 0.0f);
}

} // namespace
} // namespace Tessera
