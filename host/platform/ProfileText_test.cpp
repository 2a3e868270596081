/*
 * Checks how INI text is read, changed, cut and turned into numbers, all in memory without opening
 * a file. Lookups are table driven: each row holds a small file and the expected answer, and runs
 * as a test of its own. The tests for where a key is placed compare the whole output, so damage to
 * a neighbouring line fails as surely as a wrong value. Output ends its lines in CR LF, so input
 * written with LF comes back with other bytes even where nothing was set.
 */
#include "platform/ProfileText.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>

using sonaro::ProfileText;

namespace
{
// One lookup in one file. The file is a std::string, not a C string, because some rows hold NUL
// bytes in the middle.
struct FindCase
{
    // Doubles as the test's name, so it must stay unique even after its blanks and punctuation
    // have become underscores.
    const char* what;
    std::string file;
    const char* section;
    const char* key;
    // Nothing means not found, which differs from an empty string: "k=" is found and reads as "".
    std::optional<std::string> expected;
};

class ProfileTextFind : public testing::TestWithParam<FindCase>
{
};

// Built from a count and a character, because a std::string made from the literal "\0" would stop
// at the NUL and be empty. Joining with + keeps the bytes after it.
const std::string nul(1, '\0');

// Several rows fix how much is replaced or skipped. The three bytes ED A0 80 give three U+FFFD,
// not one for the sequence. A key that stands only in the second [s] is not found, since the
// search stays in the first. Empty names find nothing even where the file has "[]" and "=" lines.
INSTANTIATE_TEST_SUITE_P(
    Files, ProfileTextFind,
    testing::Values(
        FindCase{"plain", "[set]\r\nMusicVol=55\r\n", "set", "MusicVol", "55"},
        FindCase{"lf line ends", "[set]\nMusicVol=55\n", "set", "MusicVol", "55"},
        FindCase{"no final line end", "[set]\nMusicVol=55", "set", "MusicVol", "55"},
        FindCase{"names ignore case", "[SET]\nmusicvol=7\n", "Set", "MUSICVOL", "7"},
        FindCase{"blanks trimmed", "  [ set ]  \n\t MusicVol \t=  5 5  \n", "set", "MusicVol",
                 "5 5"},
        FindCase{"double quotes removed", "[s]\nk=\"a b\"\n", "s", "k", "a b"},
        FindCase{"single quotes removed", "[s]\nk='a'\n", "s", "k", "a"},
        FindCase{"unmatched quote kept", "[s]\nk=\"a'\n", "s", "k", "\"a'"},
        FindCase{"lone quote kept", "[s]\nk=\"\n", "s", "k", "\""},
        FindCase{"empty value", "[s]\nk=\n", "s", "k", ""},
        FindCase{"equals inside value", "[s]\nk=a=b==\n", "s", "k", "a=b=="},
        FindCase{"first key of a name counts", "[s]\nk=1\nK=2\n", "s", "k", "1"},
        FindCase{"first section of a name counts", "[s]\nx=1\n[s]\nk=2\n", "s", "k", std::nullopt},
        FindCase{"key of another section", "[a]\nk=1\n[b]\nj=2\n", "b", "k", std::nullopt},
        FindCase{"key before any section", "k=1\n[s]\n", "s", "k", std::nullopt},
        FindCase{"comment line", "[s]\n;k=1\n", "s", "k", std::nullopt},
        FindCase{"line without equals", "[s]\nk\n", "s", "k", std::nullopt},
        FindCase{"section line without bracket", "[s\nk=1\n", "s", "k", std::nullopt},
        FindCase{"missing section", "[a]\nk=1\n", "b", "k", std::nullopt},
        FindCase{"empty file", "", "s", "k", std::nullopt},
        FindCase{"utf-8 byte-order mark", "\xEF\xBB\xBF[s]\nk=1\n", "s", "k", "1"},
        FindCase{"chinese value", "[set]\nAssistSoundDevice=扬声器\n", "set", "AssistSoundDevice",
                 "扬声器"},
        FindCase{"value ends at nul", "[s]\nk=ab" + nul + "cd\n", "s", "k", "ab"},
        FindCase{"nul inside a section name", "[s" + nul + "x]\nk=1\n", "s", "k", std::nullopt},
        FindCase{"invalid utf-8 replaced", "[s]\nk=a\xFF\xC3\n", "s", "k",
                 "a\xEF\xBF\xBD\xEF\xBF\xBD"},
        FindCase{"overlong utf-8 replaced", "[s]\nk=\xC0\xAF\n", "s", "k",
                 "\xEF\xBF\xBD\xEF\xBF\xBD"},
        FindCase{"utf-8 surrogate replaced", "[s]\nk=\xED\xA0\x80\n", "s", "k",
                 "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        FindCase{"binary junk around a good key", "\x01\x02\xFF\n[s]\n\x7F\x80=\x81\nk=9\n", "s",
                 "k", "9"},
        FindCase{"an xml file is no ini file", "<?xml version=\"1.0\"?>\n<a k=\"1\"/>\n", "a", "k",
                 std::nullopt},
        FindCase{"overlong line", "[s]\nk=" + std::string(100000, 'x') + "\n", "s", "k",
                 std::string(100000, 'x')},
        FindCase{"overlong section name", "[" + std::string(70000, 's') + "]\nk=1\n", "s", "k",
                 std::nullopt},
        FindCase{"only line breaks", std::string(1000, '\n'), "s", "k", std::nullopt},
        FindCase{"only brackets", "[]\n[[[]]]\n]=[\n=\n", "", "", std::nullopt}),
    [](const testing::TestParamInfo<FindCase>& info)
    {
        std::string name;
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so "utf-8
        // byte-order mark" becomes "utf_8_byte_order_mark". The cast is needed because isalnum is
        // undefined for negative char values.
        for (const char* c = info.param.what; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });
} // namespace

TEST_P(ProfileTextFind, FindsWhatWindowsWouldRead)
{
    const auto& c = GetParam();
    EXPECT_EQ(ProfileText(c.file).find(c.section, c.key), c.expected);
}

// The names passed to set differ in case from those in the file. The file's own spelling must
// survive, so only the value after "musicvol=" changes.
TEST(ProfileText, SetReplacesTheFirstKeyInPlaceKeepingItsNameAndTheOtherLines)
{
    ProfileText text("; top\n[SET]\nmusicvol=1\n; note\nMicVol=2\n");
    ASSERT_TRUE(text.set("set", "MusicVol", "70"));
    EXPECT_EQ(text.text(), "; top\r\n[SET]\r\nmusicvol=70\r\n; note\r\nMicVol=2\r\n");
}

TEST(ProfileText, SetAddsAMissingKeyAfterTheLastLineOfItsSection)
{
    ProfileText text("[set]\nA=1\n\n[effect]\nlastdir=x\n");
    ASSERT_TRUE(text.set("set", "B", "2"));
    // The new key goes before the blank line that ends the section, directly after A=1, so the gap
    // in front of [effect] stays.
    EXPECT_EQ(text.text(), "[set]\r\nA=1\r\nB=2\r\n\r\n[effect]\r\nlastdir=x\r\n");
}

TEST(ProfileText, SetAppendsAMissingSectionAfterABlankLine)
{
    ProfileText text("[set]\nA=1\n");
    ASSERT_TRUE(text.set("effect", "lasteffect", "默认"));
    EXPECT_EQ(text.text(), "[set]\r\nA=1\r\n\r\n[effect]\r\nlasteffect=默认\r\n");

    // With no text before it, the new section starts on the first line, without the blank line
    // used above.
    ProfileText empty("");
    ASSERT_TRUE(empty.set("set", "A", "1"));
    EXPECT_EQ(empty.text(), "[set]\r\nA=1\r\n");
}

TEST(ProfileText, SetKeepsTheByteOrderMark)
{
    // The mark stands directly before "[s]", so this also shows that the section is still
    // recognised behind it. A missed section would be appended a second time and spoil the
    // comparison.
    ProfileText text("\xEF\xBB\xBF[s]\nk=1\n");
    ASSERT_TRUE(text.set("s", "k", "2"));
    EXPECT_EQ(text.text(), "\xEF\xBB\xBF[s]\r\nk=2\r\n");
}

// Each row has one fault and otherwise uses names and values that set accepts, so a refusal can
// only come from that fault.
TEST(ProfileText, SetRefusesNamesAndValuesThatWouldBreakTheFile)
{
    const std::string original = "[s]\nk=1\n";
    struct Bad
    {
        std::string section, key, value;
    };
    // The last row gives its length, 3, because without it the string would end at the NUL and
    // become the acceptable value "a". The row with "[x]" would add a section of its own if its
    // line breaks were let through.
    for (const Bad& bad :
         {Bad{"", "k", "v"}, Bad{"s", "", "v"}, Bad{"s", "k", "a\r\n[x]\r\ny=1"},
          Bad{"s", "k", "a\nb"}, Bad{"s", "k=j", "v"}, Bad{"s]", "k", "v"}, Bad{"s\n", "k", "v"},
          Bad{"s", ";k", "v"}, Bad{"s", "[k", "v"}, Bad{"s", "k", std::string("a\0b", 3)}})
    {
        ProfileText text(original);
        EXPECT_FALSE(text.set(bad.section, bad.key, bad.value)) << bad.key << "|" << bad.value;
        // Unchanged text means the same lines. The line ends still differ from the original, since
        // text() writes CR LF.
        EXPECT_EQ(text.text(), "[s]\r\nk=1\r\n");
    }
}

TEST(ProfileText, WrittenValuesReadBack)
{
    // Starts from bytes without any section, ending in an unclosed bracket. The first pass must
    // append [set]; later passes reuse the same object and so replace the key's value in place.
    ProfileText text("garbage\x01\xFF\n[");
    for (const char* value : {"", "0", " padded ", "a=b", "扬声器 (USB)", "x;y"})
    {
        ASSERT_TRUE(text.set("set", "AssistSoundDevice", value));
        // Blanks around a value are lost when it is read, so " padded " is the one value that
        // comes back different. The others return as written, including the empty one and the one
        // with a semicolon inside.
        const std::string expected = std::string(value) == " padded " ? "padded" : value;
        // Parses the written bytes anew, so the check covers the text itself and not just the
        // lines held by the object that wrote them.
        EXPECT_EQ(ProfileText(text.text()).find("set", "AssistSoundDevice"), expected);
    }
}

// The limit counts UTF-16 units, while the input and result are UTF-8, so neither bytes nor
// characters can stand in for it.
TEST(ProfileText, CutCountsUtf16UnitsAndNeverSplitsACharacter)
{
    EXPECT_EQ(ProfileText::cutToUtf16Units("abcdef", 4), "abcd");
    EXPECT_EQ(ProfileText::cutToUtf16Units("ab", 511), "ab");
    EXPECT_EQ(ProfileText::cutToUtf16Units("扬声器", 2), "扬声"); // 3 bytes, 1 unit each
    // U+1F3B5 is a surrogate pair in UTF-16: two units, never half of it.
    EXPECT_EQ(ProfileText::cutToUtf16Units("a\xF0\x9F\x8E\xB5", 2), "a");
    // One unit for "a" and two for the pair make exactly 3, so all five bytes stay. With the limit
    // of 2 above, one unit is left over and the pair is dropped whole.
    EXPECT_EQ(ProfileText::cutToUtf16Units("a\xF0\x9F\x8E\xB5", 3), "a\xF0\x9F\x8E\xB5");
    EXPECT_EQ(ProfileText::cutToUtf16Units("abc", 0), "");
}

// The default of 99 matches no other expected result, so it shows that only the empty value falls
// back to it; "abc" gives 0 instead.
TEST(ProfileText, IntegersAreReadAsGetPrivateProfileIntDoes)
{
    struct Case
    {
        const char* value;
        int expected;
    };
    // The last two rows wrap at 32 bits: 4294967297 is 2^32 + 1 and leaves 1, while 2147483648 is
    // 2^31 and becomes the lowest int. "0x10" stops at the x and gives 0, as there is no
    // hexadecimal form.
    for (const Case& c : {Case{"48000", 48000}, Case{"  3 ", 3}, Case{"-5", -5}, Case{"+7", 7},
                          Case{"12abc", 12}, Case{"abc", 0}, Case{"0x10", 0}, Case{"", 99},
                          Case{"4294967297", 1}, Case{"2147483648", -2147483648}})
        EXPECT_EQ(ProfileText::toInt(c.value, 99), c.expected) << c.value;
}
