/*
 * Checks how damaged settings files are copied, replaced and read, using real files in a temporary
 * folder, and how single elements are found in broken text. The fixture tests pass a fixed time to
 * keepDamagedFile() where the copy's name matters. The two table tests run their cases in one
 * loop, with SCOPED_TRACE naming the case that fails.
 */
#include "settings/DamagedFile.h"
#include "settings/WholeTextFile.h"
#include "settings/XmlText.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using sonaro::keepDamagedFile;

// Each test gets a folder of its own, with a Uuid in its name so that parallel runs do not meet,
// and it is deleted with all copies at the end.
class DamagedFileTest : public testing::Test
{
protected:
    DamagedFileTest() { folder.createDirectory(); }
    ~DamagedFileTest() override { folder.deleteRecursively(); }

    // A failed ASSERT leaves only this helper; the test that called it runs on.
    void write(const std::string& bytes) { ASSERT_TRUE(file.replaceWithData(bytes.data(), bytes.size())); }

    static std::string read(const juce::File& f)
    {
        juce::MemoryBlock data;
        f.loadFileAsData(data);
        return data.toString().toStdString();
    }

    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getNonexistentChildFile("sonaro-damaged-test-" + juce::Uuid().toString(), "");
    juce::File file = folder.getChildFile("hotkey.xml");
    // 17 December 2026, 20:15 local time.
    juce::Time when{2026, 11, 17, 20, 15, 42, 0, true};
};

TEST_F(DamagedFileTest, TheBytesAreKeptBesideTheFileUnderANameWithTheTime)
{
    write("<hotkey><item file=\"3.ab\"");
    const auto kept = keepDamagedFile(file, when);
    EXPECT_TRUE(kept.isNew);
    EXPECT_EQ(kept.copy, folder.getChildFile("hotkey.xml.damaged-20261217-2015"));
    EXPECT_EQ(read(kept.copy), "<hotkey><item file=\"3.ab\"");
    EXPECT_EQ(read(file), "<hotkey><item file=\"3.ab\"");
}

TEST_F(DamagedFileTest, TheSameBytesAreKeptOnceAndOtherBytesGetANameOfTheirOwn)
{
    write("first damage");
    const auto first = keepDamagedFile(file, when);
    // An hour later the name would end in 2115, so getting the first copy back shows that equal
    // bytes are looked for before a name is chosen.
    const auto again = keepDamagedFile(file, when + juce::RelativeTime::hours(1));
    EXPECT_FALSE(again.isNew);
    EXPECT_EQ(again.copy, first.copy);

    write("other damage");
    // The same minute gives the same stamp, which the first copy already uses, hence the "-2".
    const auto second = keepDamagedFile(file, when);
    EXPECT_TRUE(second.isNew);
    EXPECT_EQ(second.copy, folder.getChildFile("hotkey.xml.damaged-20261217-2015-2"));
    EXPECT_EQ(read(second.copy), "other damage");
    EXPECT_EQ(read(first.copy), "first damage");
}

TEST_F(DamagedFileTest, AFileThatCannotBeReadGetsNoCopy)
{
    const auto kept = keepDamagedFile(folder.getChildFile("missing.xml"), when);
    EXPECT_FALSE(kept.isKept());
    EXPECT_FALSE(kept.isNew);
}

TEST_F(DamagedFileTest, ReplacingAFileLeavesOnlyTheNewTextAndNoTemporaryFile)
{
    write("old text that is longer than the new one");
    ASSERT_TRUE(sonaro::replaceTextFile(file, juce::String::fromUTF8("新")));
    // The three UTF-8 bytes of the one character written; nothing of the longer old text may
    // follow them.
    EXPECT_EQ(read(file), "\xe6\x96\xb0");
    // The file itself is the single entry, so a temporary file left behind would make this 2.
    EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);

    // A missing folder is made; a parent that is a file fails and changes nothing.
    EXPECT_TRUE(sonaro::replaceTextFile(folder.getChildFile("setting/x.xml"), "x"));
    // Here hotkey.xml would have to be a folder.
    EXPECT_FALSE(sonaro::replaceTextFile(file.getChildFile("x.xml"), "x"));
    EXPECT_EQ(read(file), "\xe6\x96\xb0");
}

struct SalvageCase
{
    const char* name;
    std::string bytes;
    std::vector<std::string> firstAttributes; // of the elements found, in order
};

TEST_F(DamagedFileTest, AnXmlSettingsFileIsReadWholeOrKeptWithWhatCouldBeSalvaged)
{
    using State = sonaro::SettingsFileRead::State;
    struct Case
    {
        const char* what;
        const char* bytes; // nullptr: no file
        std::int64_t maxBytes;
        bool accept;       // what readWhole answers
        State state;
        int salvaged;
        bool kept;
    };
    const std::string whole = "<set><i a=\"1\"/><i a=\"2\"/></set>";
    // The rejected text is well formed, so both of its items are salvaged. The file over its limit
    // of 10 bytes is never parsed and yields none, but its copy is still made.
    const Case cases[] = {
        {"no file", nullptr, 1000, true, State::missing, 0, false},
        {"empty file", "", 1000, true, State::missing, 0, false},
        {"whole file", whole.c_str(), 1000, true, State::read, 0, false},
        {"cut short", "<set><i a=\"1\"/><i a=\"2\"/><i a", 1000, true, State::damaged, 2, true},
        {"rejected by its reader", whole.c_str(), 1000, false, State::damaged, 2, true},
        {"larger than allowed", whole.c_str(), 10, true, State::damaged, 0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The last two cases have the same bytes. Without an empty folder the later one would find
        // the earlier one's copy and not have to make its own.
        folder.deleteRecursively();
        folder.createDirectory();
        // An empty string still writes a file, which keeps "empty file" apart from "no file".
        if (c.bytes != nullptr)
            write(c.bytes);
        int wholeReads = 0;
        int salvaged = 0;
        const auto found = sonaro::readXmlSettingsFile(
            file, c.maxBytes,
            [&](const juce::String& text) {
                ++wholeReads;
                EXPECT_EQ(text.toStdString(), whole);
                return c.accept;
            },
            [&](const juce::XmlElement& item) {
                EXPECT_TRUE(item.hasTagName("i"));
                ++salvaged;
            });
        EXPECT_EQ(found.state, c.state);
        EXPECT_EQ(salvaged, c.salvaged);
        EXPECT_EQ(found.copy.isKept(), c.kept);
        if (c.kept)
            EXPECT_EQ(read(found.copy.copy), c.bytes);
        // readWhole must be asked exactly once when the text is whole, even if it then refuses.
        // The cut and the oversized file are turned away before it is called.
        EXPECT_EQ(wholeReads, c.state == State::read || std::string(c.what) == "rejected by its reader" ? 1 : 0);
    }
}

// Salvage works on raw bytes, without needing a root element or valid UTF-8 around the items. Only
// tags that close themselves with "/>" count, so an opening tag such as <down> is passed over.
TEST(SalvageXmlElements, CompleteEmptyElementTagsAreFoundInDamagedText)
{
    const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<down>\r\n";
    // The case of random bytes gives its length, 6, because it contains a zero byte at which a
    // plain C string would end.
    const SalvageCase cases[] = {
        {"cut in the second item", header + "    <item name=\"1.gA\"  id=\"x\" />\r\n    <item name=\"1.hA\"  i",
         {"1.gA"}},
        {"cut after the last item", header + "<item a=\"1\" />\r\n<item a=\"2\" />\r\n", {"1", "2"}},
        {"random bytes between items", header + "<item a=\"1\" />\x01\xff\xfe<<>\x80<item a=\"2\"/>junk",
         {"1", "2"}},
        {"a tag with a broken attribute is left out", "<item a=\"1 /><item b=\"2\" />", {"2"}},
        {"nothing but random bytes", std::string("\x93\x00\x17<\xff>", 6), {}},
        {"an open tag is no item", "<down><item a=\"1\">", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::string> found;
        // The first attribute identifies an element whatever its name is, a, b or name. Comparing
        // the whole vector checks number and order too.
        for (const auto& element : sonaro::salvageXmlElements(c.bytes.data(), c.bytes.size()))
            found.push_back(element->getAttributeValue(0).toStdString());
        EXPECT_EQ(found, c.firstAttributes);
    }
}

} // namespace
