/*
 * Exercises the parser's cursor: clamping, blanks, keywords and quoted texts. Many checks look at
 * the position after a call as well as at its answer, because a failed call has to leave the
 * cursor where it was.
 */
#include "runtime/CommonStringParser.h"

#include <gtest/gtest.h>

namespace Tessera
{
namespace
{

TEST(CommonStringParser, SetPositionClampsToZeroAndLength)
{
    CommonStringParser p("hello");
    const struct
    {
        std::int32_t asked;
        std::int32_t expected;
    } cases[] = {{-1, 0}, {-100000, 0}, {0, 0},         {3, 3},
                 {5, 5},  {6, 5},       {INT32_MAX, 5}, {INT32_MIN, 0}};
    for (const auto& c : cases)
    {
        p.setPosition(c.asked);
        EXPECT_EQ(p.getPosition(), c.expected) << c.asked;
    }
    p.setPosition(5);
    EXPECT_TRUE(p.atEnd());
    // The position equals the length here, the last start that substr accepts, and the rest is
    // empty.
    EXPECT_EQ(p.rest(), "");
}

TEST(CommonStringParser, KeepsItsOwnCopyOfTheText)
{
    std::string source = "KEY \"value\"";
    CommonStringParser p(source);
    // Overwrites the source after construction; a parser that merely pointed at it would no longer
    // find KEY.
    source.assign("xxxxxxxxxxxxxxxxxxxxxxxx");
    EXPECT_EQ(p.getLength(), 11);
    EXPECT_TRUE(p.skipKeyword("KEY"));
}

TEST(CommonStringParser, SkipsBlanksAndKeywords)
{
    CommonStringParser p(" \t KEY\tTYPE rest");
    EXPECT_FALSE(p.startsWith("KEY"));
    p.skipBlanks();
    // A space, a tab and a space come before the keyword.
    EXPECT_EQ(p.getPosition(), 3);
    EXPECT_FALSE(p.skipKeyword("key")); // case-sensitive
    // The text has a tab where this keyword has its S, so the match fails although KEY itself is
    // there.
    EXPECT_FALSE(p.skipKeyword("KEYS"));
    EXPECT_EQ(p.getPosition(), 3);
    EXPECT_TRUE(p.skipKeyword("KEY"));
    p.skipBlanks();
    EXPECT_TRUE(p.skipKeyword("TYPE"));
    EXPECT_EQ(p.rest(), " rest");
    // An empty keyword matches at any position.
    EXPECT_TRUE(p.startsWith(""));

    CommonStringParser blanksOnly("  \t ");
    blanksOnly.skipBlanks();
    EXPECT_TRUE(blanksOnly.atEnd());
}

TEST(CommonStringParser, ReadsQuotedTextAndMovesPastTheClosingQuote)
{
    // The first pair of quotes is at 5 and 15, so the position becomes 16. The empty pair at 17
    // and 18 moves it to 19, and the quote at 20 has no partner.
    CommonStringParser p("NAME \"first one\" \"\" \"x");
    std::string text = "unchanged";
    ASSERT_TRUE(p.readQuoted(text));
    EXPECT_EQ(text, "first one");
    EXPECT_EQ(p.getPosition(), 16);
    ASSERT_TRUE(p.readQuoted(text));
    EXPECT_EQ(text, "");
    EXPECT_EQ(p.getPosition(), 19);

    // Only one quote left: nothing is read and the position stays.
    text = "unchanged";
    EXPECT_FALSE(p.readQuoted(text));
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(p.getPosition(), 19);
}

TEST(CommonStringParser, ReadQuotedFailsWithoutQuotesOrAtTheEnd)
{
    std::string text;
    CommonStringParser none("no quotes here");
    // A start other than 0 shows that failure keeps the position and does not reset it.
    none.setPosition(3);
    EXPECT_FALSE(none.readQuoted(text));
    EXPECT_EQ(none.getPosition(), 3);

    CommonStringParser empty;
    EXPECT_FALSE(empty.readQuoted(text));
    EXPECT_TRUE(empty.atEnd());
    EXPECT_EQ(empty.getLength(), 0);

    // The opening quote before the position does not count: only one quote is left.
    CommonStringParser before("\"a\" b");
    before.setPosition(1);
    EXPECT_FALSE(before.readQuoted(text));
    EXPECT_EQ(before.getPosition(), 1);
}

} // namespace
} // namespace Tessera
