/*
 * Checks the text form of the hotkey bindings in both directions: the exact bytes written, and
 * what is read back from well-formed, odd and refused texts. A separate encoder supplies the
 * expected sound paths, so a mistake shared by the encoding and decoding functions would still
 * show. Refusal is checked through parseHotkeyDocument, which tells a text that is no document
 * from one without bindings.
 */
#include "soundpad/HotkeyFile.h"
#include "settings/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace sonaro
{
namespace
{

/** JUCE's MemoryBlock base-64 form written out independently: the byte
    count, a full stop, then one character per 6 bits, bits taken least
    significant first from each byte, through JUCE's own table. */
std::string referenceEncoding(const std::string& bytes)
{
    // A group of six zero bits is written as a full stop, so more of them can follow the one that
    // ends the count. The decoder therefore splits at the first.
    static const char table[] = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
    std::string out = std::to_string(bytes.size()) + ".";
    const size_t bits = bytes.size() * 8;
    for (size_t start = 0; start < bits; start += 6)
    {
        // Bits missing from the last group stay 0: one byte has 8 bits and gives two characters,
        // the second holding only two of them.
        int value = 0;
        for (size_t b = 0; b < 6 && start + b < bits; ++b)
        {
            const size_t bit = start + b;
            if ((static_cast<unsigned char>(bytes[bit / 8]) >> (bit % 8)) & 1)
                value |= 1 << b;
        }
        out += table[value];
    }
    return out;
}

const char* const headerBytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<hotkey>\r\n";

TEST(HotkeyFile, ReferenceEncodingMatchesKnownShortValues)
{
    // "A" is 0x41, bits 0..7 = 1,0,0,0,0,0,1,0: groups 100000 (1 -> 'A') and 10 (1 -> 'A').
    EXPECT_EQ(referenceEncoding("A"), "1.AA");
    // "0" is 0x30, bits 0..7 = 0,0,0,0,1,1,0,0: groups 000011 (48 -> 'v') and 00 (0 -> '.').
    EXPECT_EQ(referenceEncoding("0"), "1.v.");
    // No bytes means no groups, but the count and its full stop are still written.
    EXPECT_EQ(referenceEncoding(""), "0.");
}

TEST(HotkeyFile, EmptyTableWritesHeaderAndFooterOnly)
{
    EXPECT_EQ(std::string(hotkeyFileText({}).toRawUTF8()), std::string(headerBytes) + "</hotkey>");
}

TEST(HotkeyFile, EachEntryIsFourCrLfLinesInTableOrder)
{
    const std::string chinese = "\xe6\x8e\x8c\xe5\xa3\xb0\\\xe9\xbc\x93\xe6\x8e\x8c"; // 掌声\鼓掌
    // 6356992 is 0x61 << 16, a key without modifiers. The last entry covers a negative code and an
    // empty path, which is still written as an item.
    const HotkeyEntries entries{
        {6356992, juce::String::fromUTF8(chinese.c_str())}, {(0x41 << 16) | 2, "a\\b"}, {-5, ""}};
    std::string expected = headerBytes;
    for (const auto& [code, path] : std::initializer_list<std::pair<int, std::string>>{
             {6356992, chinese}, {(0x41 << 16) | 2, "a\\b"}, {-5, ""}})
    {
        expected += "<item\r\n file=\"" + referenceEncoding(path) + "\" \r\n key=\"" +
                    std::to_string(code) + "\" \r\n />\r\n";
    }
    expected += "</hotkey>";

    EXPECT_EQ(std::string(hotkeyFileText(entries).toRawUTF8()), expected);
}

TEST(HotkeyFile, WrittenTextReadsBackUnchanged)
{
    const HotkeyEntries entries{
        {6356992, utf8("\xe6\x8e\x8c\xe5\xa3\xb0\\\xe9\xbc\x93\xe6\x8e\x8c")},
        {(0x70 << 16) | 7, "x\\y z"},
        {1, "..\\outside"}};
    EXPECT_EQ(parseHotkeyFile(hotkeyFileText(entries)), entries);
}

TEST(HotkeyFile, DecodesTheReferenceEncoding)
{
    // Paths of one, two and three bytes leave 2, 4 and 0 bits over after the full groups of six,
    // which covers each way the last character can be filled.
    for (const char* path : {"a", "ab", "abc", "cat\\name", "\xe4\xb8\xad\\\xe6\x96\x87", ""})
        EXPECT_EQ(decodeSoundPath(referenceEncoding(path)), utf8(path)) << path;
}

TEST(HotkeyFile, AttributesAreTakenByPositionWhateverTheirNames)
{
    const juce::String enc = referenceEncoding("c\\n");
    // Key before file: the key text is decoded as the sound path, the
    // encoded text read as the key code ("3.xyz" -> 3).
    const auto swapped =
        parseHotkeyFile("<hotkey><item key=\"12\" file=\"" + enc + "\"/></hotkey>");
    // "12" has no full stop, so it decodes to an empty path. The item is still kept, since the
    // reader drops no bindings.
    ASSERT_EQ(swapped.size(), 1u);
    EXPECT_EQ(swapped[0].first, 3);
    EXPECT_EQ(swapped[0].second, "");

    // Neither the root, the elements nor the attributes have their usual names here, and both the
    // self-closing and the open-and-close form count as items.
    const auto renamed = parseHotkeyFile("<anything><x a=\"" + enc + "\" b=\"42\"/><y q=\"" + enc +
                                         "\" r=\"7\"></y></anything>");
    EXPECT_EQ(renamed, (HotkeyEntries{{42, "c\\n"}, {7, "c\\n"}}));
}

TEST(HotkeyFile, MissingAttributesGiveEmptyPathAndKeyZero)
{
    // The first item lacks both attributes and the second only the key. Code 0 is passed on to the
    // caller, not filtered out.
    const auto entries = parseHotkeyFile("<hotkey><item/><item file=\"" +
                                         juce::String(referenceEncoding("p\\q")) + "\"/></hotkey>");
    EXPECT_EQ(entries, (HotkeyEntries{{0, ""}, {0, "p\\q"}}));
}

TEST(HotkeyFile, TextsThatAreNoDocumentGiveNoBindings)
{
    // The fourth text breaks off inside an item. Reading here is all or nothing; picking complete
    // items out of a damaged file is left to HotkeyTable::load.
    for (const char* text :
         {"", "   ", "not xml", "<hotkey><item file=\"1.AB\" key=\"1\"", "<?xml version=\"1.0\"?>"})
    {
        EXPECT_TRUE(parseHotkeyFile(text).empty()) << text;
        EXPECT_FALSE(parseHotkeyDocument(text).has_value()) << text;
    }
    // An empty root is a valid document, so the answer is an empty list and not nothing.
    EXPECT_EQ(parseHotkeyDocument("<hotkey></hotkey>"), HotkeyEntries());
}

TEST(HotkeyFile, KeyCodeIsTheLeadingSignedDecimalInteger)
{
    struct Case
    {
        const char* text;
        int code;
    };
    // A plus sign is not accepted as a sign, so "+3" stops at once with 0. Digits wrap at 32 bits:
    // 4294967295 is all ones and reads as -1.
    const Case cases[] = {{"6356992", 6356992},
                          {"-5", -5},
                          {"12abc", 12},
                          {"abc", 0},
                          {"", 0},
                          {" 7", 7},
                          {"+3", 0},
                          {"4294967295", -1},
                          {"-2147483648", INT32_MIN}};
    for (const auto& c : cases)
        EXPECT_EQ(parseKeyCode(c.text), c.code) << c.text;
}

TEST(HotkeyFile, UndecodableSoundPathsAreEmpty)
{
    // The first two have no full stop. The other counts are negative once read, as 4294967295
    // wraps to -1 and 2147483648 to the lowest int, and a negative count is refused before any
    // decoding.
    for (const char* text : {"", "AB", "-1.AB", "4294967295.AB", "2147483648.AAAA"})
        EXPECT_EQ(decodeSoundPath(text), "") << text;
}

TEST(HotkeyFile, HugeLengthPrefixDecodesWhatTheCharactersHold)
{
    // JUCE would allocate the announced count; bytes past the data are zero
    // and end the text, so the path is what the characters encode.
    const std::string data = referenceEncoding("abc").substr(2);
    // Four characters can fill (4 * 6 + 7) / 8 = 3 bytes, so the announced count is cut down to 3.
    EXPECT_EQ(decodeSoundPath(juce::String("999999999.") + data), "abc");
    // This count wraps at 32 bits to 1661992959 and is then cut to 3 as well; the check asks only
    // for at most three characters.
    EXPECT_EQ(decodeSoundPath(juce::String("99999999999999999999.") + data).length() <= 3, true);
    // A shorter count cuts the text.
    EXPECT_EQ(decodeSoundPath(juce::String("2.") + data), "ab");
}

TEST(HotkeyFile, MalformedUtf8DecodesWithoutReadingPastTheData)
{
    // 0xF0 starts a four-byte sequence that the data ends inside.
    // 0xF0 80 80 80 reads as one character taking one byte: a byte-for-byte
    // copy into the string would overrun it.
    for (const std::string& bytes :
         {std::string("\xf0"), std::string("a\xf0\x9f"), std::string("\xff\xfe"),
          std::string("\xc3"), std::string("\xf0\x80\x80\x80xyz"), std::string("\xc1\x81")})
    {
        // What the malformed bytes turn into is left open. The rule is that a path, once decoded,
        // survives being written and read again.
        const juce::String path = decodeSoundPath(referenceEncoding(bytes));
        EXPECT_EQ(decodeSoundPath(encodeSoundPath(path)), path);
    }
}

TEST(HotkeyFile, LaterBindingOfTheSameCodeComesLater)
{
    // The reader keeps both bindings in order and merges nothing. HotkeyTable::load sets them one
    // after the other, so the last one wins.
    const auto entries = parseHotkeyFile(hotkeyFileText({{1, "a\\x"}, {1, "b\\y"}}));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.back().second, "b\\y");
}

TEST(HotkeyFile, DocumentTypeDeclarationsAreRefused)
{
    // The first text declares an entity that refers to itself, the second names an external file.
    // Both must be refused outright.
    EXPECT_FALSE(parseHotkeyDocument("<!DOCTYPE h [<!ENTITY a \"&a;\">]><hotkey><item file=\"&a;\" "
                                     "key=\"1\"/></hotkey>")
                     .has_value());
    EXPECT_FALSE(parseHotkeyDocument("<!DOCTYPE h SYSTEM \"/etc/passwd\"><hotkey/>").has_value());
}

TEST(HotkeyFile, ProcessingInstructionsOtherThanTheDeclarationAreRefused)
{
    // JUCE's reader would loop for ever on the first one.
    EXPECT_FALSE(parseHotkeyDocument("<hotkey><?pi?>text</hotkey>").has_value());
    EXPECT_FALSE(parseHotkeyDocument("<?pi?><hotkey/>").has_value());
    // The declaration is accepted only at the start: a character before it makes the text no
    // document, while leading white space does not.
    EXPECT_FALSE(parseHotkeyDocument("x<?xml version=\"1.0\"?><hotkey/>").has_value());
    EXPECT_EQ(parseHotkeyDocument("  <?xml version=\"1.0\"?>\r\n<hotkey/>"), HotkeyEntries());
}

TEST(HotkeyFile, DeepNestingAndOversizedTextsAreRefused)
{
    // 200000 opening tags are far beyond the 8192 "<" allowed, so the text is turned away before
    // the recursive reader can descend into it.
    std::string deep;
    for (int i = 0; i < 200000; ++i)
        deep += "<a>";
    EXPECT_FALSE(parseHotkeyDocument(juce::String(deep)).has_value());

    // The spaces alone reach the limit, and the two tags put the text 17 bytes over it.
    const std::string big =
        "<hotkey>" + std::string(static_cast<size_t>(maxHotkeyFileBytes), ' ') + "</hotkey>";
    EXPECT_FALSE(parseHotkeyDocument(juce::String(big)).has_value());
}

TEST(HotkeyFile, ManyBindingsStillRead)
{
    // Each item is self-closing and adds a single "<", so 4000 of them with the declaration and
    // the root's two tags make 4003, below the limit of 8192.
    HotkeyEntries entries;
    for (int i = 0; i < 4000; ++i)
        entries.emplace_back(i << 16, "c\\" + juce::String(i));
    EXPECT_EQ(parseHotkeyFile(hotkeyFileText(entries)).size(), entries.size());
}

} // namespace
} // namespace sonaro
