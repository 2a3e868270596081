/*
 * Pins down what callers can rely on in the string: no null pointer from c_str(), storage in steps
 * of 8 bytes, ordering by unsigned bytes, clamped substrings and lengths that count embedded
 * zeros. It also covers sources that lie inside the string being changed, where growing or
 * overwriting could destroy the bytes still to be copied.
 */
#include "runtime/CommonString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace Tessera
{
namespace
{

TEST(CommonString, NoneAndEmptyReadAsEmptyTextNeverNull)
{
    const CommonString none;
    const CommonString fromNull(static_cast<const char*>(nullptr));
    const CommonString empty("");
    for (const CommonString* s : {&none, &fromNull, &empty})
    {
        ASSERT_NE(s->c_str(), nullptr);
        EXPECT_STREQ(s->c_str(), "");
        EXPECT_EQ(s->length(), 0);
        EXPECT_TRUE(s->isEmpty());
    }
    // The two differ in storage, none against 8 bytes, yet comparison looks only at the text.
    EXPECT_EQ(none, empty);
}

TEST(CommonString, StorageIsAllocatedInMultiplesOfEightBytes)
{
    // Text length plus the terminating zero, rounded up to the next multiple of 8.
    const struct
    {
        std::size_t length;
        std::int32_t capacity;
    } cases[] = {{0, 8}, {1, 8}, {7, 8}, {8, 16}, {15, 16}, {16, 24}, {100, 104}};
    for (const auto& c : cases)
    {
        // The temporary std::string is gone after this statement, so the checks below also depend
        // on the text having been copied.
        const CommonString s(std::string(c.length, 'x'));
        EXPECT_EQ(s.capacity(), c.capacity) << c.length;
        EXPECT_EQ(s.length(), static_cast<std::int32_t>(c.length));
        EXPECT_EQ(s.c_str()[c.length], '\0');
    }
}

TEST(CommonString, ComparesByUnsignedBytesCaseSensitively)
{
    const struct
    {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"abc", "abc", 0},   {"abc", "abd", -1},      {"abd", "abc", 1}, {"ab", "abc", -1},
        {"", "a", -1},       {"B", "a", -1},    // upper case sorts before lower case
        {"a", "A", 1},       {"a", "\xE9", -1}, // 0xE9 is above 0x7F, not a negative char
        {"\x80", "\x7F", 1}, {"x\xFFy", "x\x01y", 1},
    };
    for (const auto& c : cases)
    {
        const CommonString a(c.a), b(c.b);
        // Comparing with the exact order works because compare reduces its result to -1, 0 or 1.
        EXPECT_EQ(a.compare(b), c.order) << c.a << " vs " << c.b;
        EXPECT_EQ(a == b, c.order == 0);
        // The operator < comes from <=>, so this checks that both orderings agree.
        EXPECT_EQ(a < b, c.order < 0);
    }
}

TEST(CommonString, FindsCharacterFromFrontAndBackOrAnswersMinusOne)
{
    const CommonString s("a/b/c");
    EXPECT_EQ(s.find('/'), 1);
    // Starting at 2 passes over the slash at 1.
    EXPECT_EQ(s.find('/', 2), 3);
    EXPECT_EQ(s.findLast('/'), 3);
    EXPECT_EQ(s.find('a'), 0);
    EXPECT_EQ(s.findLast('c'), 4);
    EXPECT_EQ(s.find('z'), -1);
    EXPECT_EQ(s.findLast('z'), -1);
    EXPECT_EQ(CommonString().find('a'), -1);
    EXPECT_EQ(CommonString().findLast('a'), -1);
}

TEST(CommonString, CopiesOwnTheirTextAndAppendGrows)
{
    CommonString a("head");
    CommonString b = a;
    // 4 + 31 characters and the zero need 36 bytes, which rounds up to 40, so the first block of 8
    // has to be replaced.
    a.append("-tail-that-is-longer-than-eight");
    EXPECT_STREQ(b.c_str(), "head");
    EXPECT_STREQ(a.c_str(), "head-tail-that-is-longer-than-eight");
    EXPECT_EQ(a.capacity() % 8, 0);
    EXPECT_GE(a.capacity(), a.length() + 1);

    a.append(a.view()); // appending itself must not read freed storage
    EXPECT_EQ(a.view(), "head-tail-that-is-longer-than-eighthead-tail-that-is-longer-than-eight");

    // The source is a part of the string's own block, which assign copies out before replacing the
    // text.
    a.assign(a.view().substr(5, 4));
    EXPECT_STREQ(a.c_str(), "tail");

    CommonString moved = std::move(a);
    EXPECT_STREQ(moved.c_str(), "tail");
}

TEST(CommonString, SubstringClampsToTheText)
{
    const CommonString s("name.ext");
    EXPECT_STREQ(s.substring(0, 4).c_str(), "name");
    EXPECT_STREQ(s.substring(5).c_str(), "ext");
    EXPECT_STREQ(s.substring(5, 100).c_str(), "ext");
    // The start is clamped to 0 and the count stays 2; the three positions before the text are not
    // deducted from it.
    EXPECT_STREQ(s.substring(-3, 2).c_str(), "na");
    EXPECT_STREQ(s.substring(50).c_str(), "");
}

TEST(CommonString, KeepsEmbeddedZeroBytesInItsLength)
{
    // The explicit length is needed: built from a plain literal, the view would end at the first
    // zero.
    const std::string_view withZero("a\0b", 3);
    const CommonString s(withZero);
    EXPECT_EQ(s.length(), 3);
    EXPECT_EQ(s.view(), withZero);
    // C functions see only the part before the embedded zero, so c_str() alone does not carry the
    // whole text.
    EXPECT_EQ(std::strlen(s.c_str()), 1u);
}

} // namespace
} // namespace Tessera
