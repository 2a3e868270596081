#include "settings/XmlText.h"

#include <gtest/gtest.h>

#include <string>

using sonaro::parseXml;
using sonaro::readTextFile;
using sonaro::textFromBytes;

namespace
{
/** The bytes of a literal, zero bytes included. */
template <std::size_t N>
std::string bytes(const char (&literal)[N])
{
    return std::string(literal, N - 1);
}

std::optional<juce::String> decode(const std::string& bytes)
{
    return textFromBytes(bytes.data(), bytes.size());
}

/** The text's characters as code points, to compare without going through
    JUCE's own UTF-8 decoding. */
std::u32string codePoints(const juce::String& text)
{
    std::u32string out;
    for (auto p = text.getCharPointer(); !p.isEmpty();)
        out += char32_t(p.getAndAdvance());
    return out;
}
} // namespace

TEST(XmlTextBytes, WellFormedTextIsDecoded)
{
    const struct
    {
        std::string bytes;
        std::u32string expected;
    } cases[] = {
        {"abc", U"abc"},
        {"\xE4\xB8\xAD", U"\u4E2D"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\xEF\xBB\xBF<a/>", U"<a/>"},                      // byte-order mark dropped
        {bytes("ab\0\xFF\xFF"), U"ab"},             // up to the first zero byte
        {bytes("\xFF\xFE" "a\0\x2D\x4E"), U"a\u4E2D"},              // UTF-16, little-endian
        {bytes("\xFE\xFF\0a\x4E\x2D"), U"a\u4E2D"},                 // UTF-16, big-endian
        {bytes("\xFF\xFE\x3D\xD8\x00\xDE"), U"\U0001F600"},         // a surrogate pair
        {"", U""},
    };
    for (const auto& c : cases)
    {
        const auto text = decode(c.bytes);
        ASSERT_TRUE(text) << c.bytes;
        EXPECT_EQ(codePoints(*text), c.expected) << c.bytes;
    }
}

TEST(XmlTextBytes, MalformedTextIsRefused)
{
    const std::string bad[] = {
        "<a>\xF0",                  // a lead byte at the very end
        "<a>\xE4\xB8",              // a sequence cut short at the end
        "\xC3(",                    // a lead byte without its continuation
        "x\x80y",                   // a continuation byte without a lead
        "\xF8\x88\x80\x80\x80",     // five-byte forms are not UTF-8
        "\xFF\xFE\x3D\xD8",         // UTF-16 ending in half a surrogate pair
        bytes("\xFF\xFE\x00\xDE" "a\0"), // UTF-16 low surrogate alone
        "\xFF\xFE" "a",             // UTF-16 with an odd byte count
    };
    for (const auto& text : bad)
        EXPECT_FALSE(decode(text)) << text;
}

TEST(XmlTextParse, DocumentsOfTheProgramsOwnShapeParse)
{
    for (const char* text : {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<set><item a=\"1\"/></set>",
                             "<set><item a=\"1\"/></set>", "  \r\n<?xml version=\"1.0\"?><set/>"})
    {
        const auto root = parseXml(text);
        ASSERT_NE(root, nullptr) << text;
        EXPECT_TRUE(root->hasTagName("set"));
    }
}

TEST(XmlTextParse, RiskyOrBrokenDocumentsAreRefused)
{
    const char* refused[] = {
        "<!DOCTYPE set [<!ENTITY a \"aaaa\">]><set>&a;</set>",
        "<?xml version=\"1.0\"?><set><?pi x?>text</set>",     // an instruction inside an element
        "<set/><?xml version=\"1.0\"?>",                       // the declaration not first
        "<?php echo 1 ?><set/>",                               // not an XML declaration
        "<?xml version=\"1.0\"",                               // a declaration never closed
        "<set><item></set>",                                   // does not parse
        "",
    };
    for (const char* text : refused)
        EXPECT_EQ(parseXml(text), nullptr) << text;
}

TEST(XmlTextParse, TheCountOfTagOpeningsIsBounded)
{
    const juce::String threeOpenings = "<a><b/></a>";
    EXPECT_NE(parseXml(threeOpenings, 3), nullptr);
    EXPECT_EQ(parseXml(threeOpenings, 2), nullptr);

    juce::String deep;
    for (int i = 0; i < sonaro::maxXmlTagOpenings; ++i)
        deep << "<a>";
    EXPECT_EQ(parseXml(deep + "</a>"), nullptr);
}

TEST(XmlTextFile, FilesOverTheLimitMissingOrMalformedAreNotRead)
{
    const juce::TemporaryFile temp(".xml");
    const auto file = temp.getFile();
    ASSERT_TRUE(file.replaceWithText("<set/>"));
    ASSERT_TRUE(readTextFile(file, 6));
    EXPECT_EQ(*readTextFile(file, 6), "<set/>");
    EXPECT_FALSE(readTextFile(file, 5));
    EXPECT_FALSE(readTextFile(file.getSiblingFile("missing.xml"), 100));

    const char malformed[] = {'<', 's', '/', '>', '\xE4'};
    ASSERT_TRUE(file.replaceWithData(malformed, sizeof malformed));
    EXPECT_FALSE(readTextFile(file, 100));
    EXPECT_EQ(sonaro::readXmlFile(file, 100), nullptr);
}
