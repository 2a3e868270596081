/*
 * Pins down the record format from both sides: the exact text written, and what comes back from
 * well-formed, reordered and broken input. Literal strings are used for the text form, so a change
 * that still round-trips but alters the stored bytes fails here. The last test goes through real
 * files in a temporary folder.
 */
#include "cloud/DownRecord.h"

#include <gtest/gtest.h>

namespace
{
// The content prefix stays empty, as it does in an item read from a record, so the two can be
// compared with ==.
DownloadItem item(const juce::String& name, const juce::String& id, int kind,
                  const juce::String& category, int status)
{
    DownloadItem i;
    i.name = name;
    i.id = id;
    i.kind = kind;
    i.category = category;
    i.status = status;
    return i;
}
} // namespace

TEST(DownRecord, TheBase64TextFormMatchesTheRecordsOwnExamples)
{
    EXPECT_EQ(DownRecord::toBase64Text("a"), "1.gA");
    EXPECT_EQ(DownRecord::toBase64Text("b"), "1.hA");
    EXPECT_EQ(DownRecord::toBase64Text("abc"), "3.gI1X");
    EXPECT_EQ(DownRecord::fromBase64Text("3.gI1X"), "abc");
    const auto chinese = juce::String::fromUTF8("音效/雨声");
    EXPECT_EQ(DownRecord::fromBase64Text(DownRecord::toBase64Text(chinese)), chinese);
    // The first two have no ".", the third has an eleven-digit count and the last a minus sign;
    // each is turned away before the decoder runs.
    for (const char* bad : {"", "abc", "99999999999.AA", "-1.AA"})
        EXPECT_EQ(DownRecord::fromBase64Text(bad), "") << bad;
}

TEST(DownRecord, WritesTheRecordByteForByte)
{
    const auto text = DownRecord::text(
        {item("a", "11111111-2222-3333-4444-555555555555", 1, "b", 4),
         item("abc", "id2", 2, "b", 3)});
    EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                    "<down>\r\n"
                    "    <item name=\"1.gA\"  id=\"11111111-2222-3333-4444-555555555555\"  "
                    "type=\"1\" dir=\"1.hA\"  status=\"4\" />\r\n"
                    "    <item name=\"3.gI1X\"  id=\"id2\"  type=\"2\" dir=\"1.hA\"  status=\"3\" />\r\n"
                    "</down>");
    EXPECT_EQ(DownRecord::text({}),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<down>\r\n</down>");
}

TEST(DownRecord, ReadsByPositionAndADownloadingItemAsIncomplete)
{
    const auto items = DownRecord::parse(
        "<down><item name=\"1.gA\" id=\"x\" type=\"1\" dir=\"1.hA\" status=\"1\"/>"
        "<other a=\"3.gI1X\" b=\"y\" c=\"2\" d=\"1.gA\" e=\"4\"/>"
        "<item id=\"z\" name=\"1.gA\" type=\"1\" dir=\"1.hA\" status=\"3\"/></down>");
    ASSERT_EQ(items.size(), 3);
    // The stored status 1 comes back as 2; the second item has the tag "other" and is read all the
    // same.
    EXPECT_EQ(items[0], item("a", "x", 1, "b", 2));
    EXPECT_EQ(items[1], item("abc", "y", 2, "a", 4));
    // Another attribute order is misread: the id taken as the name.
    EXPECT_EQ(items[2].name, "");
    // "z" stands where the name belongs and has no ".", so it decodes to nothing, while the
    // encoded name is taken as the id undecoded.
    EXPECT_EQ(items[2].id, "1.gA");

    // The last text is a valid document whose bare item yields one entry with empty fields, hence
    // at most 1 and not 0.
    for (const char* bad : {"", "<down", "not xml", "<down><item/></down>"})
        EXPECT_LE(DownRecord::parse(bad).size(), 1) << bad;
}

TEST(DownRecord, AFileRoundTripsAndAMissingOrDamagedOneIsEmpty)
{
    const auto folder = juce::File::createTempFile("record");
    folder.createDirectory();
    const auto file = folder.getChildFile("down-record.xml");
    const juce::Array<DownloadItem> items{item(juce::String::fromUTF8("包/雨"), "i", 1, "c", 4)};
    ASSERT_TRUE(DownRecord::write(file, items));
    EXPECT_EQ(DownRecord::read(file), items);
    EXPECT_EQ(file.loadFileAsString(), DownRecord::text(items));

    // Cut off half way: no crash, what parses is all there is.
    const auto text = file.loadFileAsString();
    // The only item takes up the second half of the text and the cut falls inside its tag, so
    // there is no complete tag left to keep.
    file.replaceWithText(text.substring(0, text.length() / 2));
    EXPECT_TRUE(DownRecord::read(file).isEmpty());
    EXPECT_TRUE(DownRecord::read(folder.getChildFile("missing.xml")).isEmpty());
    folder.deleteRecursively();
}
