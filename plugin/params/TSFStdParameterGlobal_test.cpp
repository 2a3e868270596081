/*
 * Checks that a descriptor normalises its flags while it is being constructed, with the static
 * rule on the other value type giving the same answers, and that make passes its arguments on to
 * the getters.
 */
#include "params/TSFStdParameterGlobal.h"

#include <gtest/gtest.h>

using Tessera::TSFStdParameterGlobal;

namespace
{

TEST(TSFStdParameterGlobal, NormalisesFlagsWhenMade)
{
    // Expected values worked out from the rules: host unless internal, ordinary
    // storage unless stored otherwise, global storage with any "elsewhere" bit.
    const struct
    {
        // For 16 the result is 25: host (1) and global storage (8) are added, but not ordinary
        // storage (4), because 16 is itself a storage bit. 512 is none of these, so it gains 1 and
        // 4 and becomes 517.
        std::uint32_t given, expected;
    } cases[] = {
        {0, 69},  {69, 69}, {34, 42},   {1, 5},     {2, 6},     {4, 5},      {8, 9},
        {16, 25}, {32, 41}, {128, 137}, {512, 517}, {256, 261}, {2 | 8, 10}, {1 | 4 | 16, 29},
    };
    for (const auto& c : cases)
    {
        TSFStdParameterGlobal<float> g(0.0f, 1.0f, 0, "", "", "%f", "%f", c.given);
        EXPECT_EQ(g.getFlags(), c.expected) << c.given;
        EXPECT_EQ(TSFStdParameterGlobal<long>::normaliseFlags(c.given), c.expected) << c.given;
    }
}

TEST(TSFStdParameterGlobal, KeepsItsFieldsAndStartsWithoutIdentifier)
{
    const auto g = TSFStdParameterGlobal<long>::make(0, 3, 7, "LFOShape", "", "%d", "%d", 69);
    EXPECT_EQ(g->getMin(), 0);
    EXPECT_EQ(g->getMax(), 3);
    EXPECT_EQ(g->getIndex(), 7);
    EXPECT_EQ(g->getIdentifier(), -1);
    EXPECT_EQ(g->getName(), "LFOShape");
    EXPECT_EQ(g->getDisplayFormat(), "%d");
    g->setIdentifier(12);
    EXPECT_EQ(g->getIdentifier(), 12);
}

} // namespace
