/*
 * Tests HotkeyTable in memory and through its file. The plain tests call one table directly and
 * compare what lookup(), codeOfSound() or entries() return afterwards. The HotkeyTableFile tests
 * get a fresh temporary folder each, put bytes there with save() or writeBytes(), and check what
 * load() makes of them or what save() leaves on disk. Two tests run a second thread that calls
 * lookup() in a loop, as the keyboard hook does, while the test's own thread changes or reloads
 * the table.
 */
#include "soundpad/HotkeyTable.h"
#include "settings/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace sonaro
{
namespace
{

// Gives each test a folder of its own, so files and damaged-file copies of one test are not seen
// by another.
class HotkeyTableFile : public ::testing::Test
{
protected:
    // The Uuid in the name keeps test processes that run at the same time apart. The ASSERT_TRUE
    // matters: a fatal failure in SetUp() makes googletest skip the test body, so no test runs
    // without its folder.
    void SetUp() override
    {
        folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                     .getNonexistentChildFile("hotkey-table-test-" + juce::Uuid().toString(), "");
        ASSERT_TRUE(folder.createDirectory().wasOk());
        file = folder.getChildFile("setting").getChildFile("hotkey.xml");
    }
    void TearDown() override { folder.deleteRecursively(); }

    // The file's content as a string; a missing file reads as an empty one.
    std::string fileBytes() const
    {
        juce::MemoryBlock block;
        file.loadFileAsData(block);
        return block.toString().toStdString();
    }
    // Creates the "setting" folder first, because SetUp() leaves it out. ASSERT_TRUE returns only
    // from this function, which therefore has to be void; the calling test goes on after a
    // failure, though it is marked as failed.
    void writeBytes(const std::string& bytes) const
    {
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE(file.replaceWithData(bytes.data(), bytes.size()));
    }

    juce::File folder;
    // Only a path after SetUp(): neither the file nor its "setting" folder exists until save() or
    // writeBytes() makes them. The missing-file case and the test that save() creates the folder
    // depend on this.
    juce::File file;
};

TEST(HotkeyTable, SetReplacesTheSoundOfACode)
{
    HotkeyTable table;
    table.set(6356992, "a\\x");
    table.set(6356992, "b\\y");
    EXPECT_EQ(table.size(), 1);
    EXPECT_EQ(table.lookup(6356992), "b\\y");
    EXPECT_EQ(table.lookup(1), "");

    table.remove(6356992);
    EXPECT_EQ(table.size(), 0);
    EXPECT_EQ(table.lookup(6356992), "");
}

// The codes are chosen so that setting order and iteration order differ. With 101 slots, 1 << 16
// falls into slot 88, 2 << 16 into slot 75 and 3 << 16 into slot 62.
TEST(HotkeyTable, SoundQueriesAndRemoval)
{
    HotkeyTable table;
    table.set(1 << 16, "a\\x");
    table.set(2 << 16, "a\\x");
    table.set(3 << 16, "a\\y");

    EXPECT_TRUE(table.containsSound("a\\x"));
    EXPECT_FALSE(table.containsSound("a\\z"));
    EXPECT_EQ(table.codeOfSound("a\\y"), 3 << 16);
    EXPECT_EQ(table.codeOfSound("a\\z"), 0);
    // Finds the expected code by walking entries(). For "a\x" that is 2 << 16 (slot 75), although
    // 1 << 16 (slot 88) was set first.
    int firstOfX = 0;
    for (const auto& [code, path] : table.entries())
        if (path == "a\\x" && firstOfX == 0)
            firstOfX = code;
    EXPECT_EQ(table.codeOfSound("a\\x"), firstOfX) << "first in iteration order";

    table.removeSound("a\\x");
    EXPECT_EQ(table.entries(), (HotkeyEntries{{3 << 16, "a\\y"}}));
}

TEST(HotkeyTable, RenameSoundMovesEveryBindingOfTheSound)
{
    HotkeyTable table;
    table.set(1, "a\\x");
    table.set(2, "a\\x");
    // Shares its beginning with the renamed sound, so it would change if paths were compared by
    // prefix instead of as a whole.
    table.set(3, "a\\xy");
    table.renameSound("a\\x", "b\\x");
    EXPECT_EQ(table.lookup(1), "b\\x");
    EXPECT_EQ(table.lookup(2), "b\\x");
    EXPECT_EQ(table.lookup(3), "a\\xy");
}

TEST(HotkeyTable, RenameCategoryReplacesOnlyTheLeadingCategory)
{
    struct Case
    {
        const char* before;
        const char* after;
    };
    // A category matches only at the start of the path and only with its backslash. So "abc" alone
    // stays, and in "abc\abc\1" just the first "abc" is replaced.
    const Case cases[] = {{"abc\\1", "x\\1"},           {"abcd\\1", "abcd\\1"},
                          {"zabc\\1", "zabc\\1"},       {"abc", "abc"},
                          {"abc\\abc\\1", "x\\abc\\1"}, {"ab\\abc\\1", "ab\\abc\\1"}};
    HotkeyTable table;
    // Codes count up from 1 in the order of the cases, so "abcd\1" gets code 2. The checking loop
    // below has to walk the cases in the same order to find them again.
    int code = 1;
    for (const auto& c : cases)
        table.set(code++, c.before);

    table.renameCategory("abc", "x");

    code = 1;
    for (const auto& c : cases)
        EXPECT_EQ(table.lookup(code++), c.after) << c.before;
}

TEST(HotkeyTable, IterationFollowsTheHundredAndOneSlots)
{
    // One binding per slot (code mod 101, as unsigned; these fall into
    // slots 5, 43, 52, 65, 66, 67 and 100): the table iterates slot by
    // slot whatever the order of setting.
    const int codes[] = {(0x61 << 16), (0x41 << 16) | 2, (0x70 << 16) | 6, 100, 5,
                         -1,           (0x5A << 16) | 1};
    HotkeyTable table;
    for (const int code : codes)
        table.set(code, juce::String(code));

    std::vector<int> expected(std::begin(codes), std::end(codes));
    // Sorts by slot, with the remainder taken unsigned. The code -1 is 4294967295 as unsigned,
    // which leaves 67; a signed remainder would be -1 and put it first. No two codes share a slot,
    // so the expected order is unique.
    std::sort(
        expected.begin(), expected.end(),
        [](int a, int b)
        { return static_cast<std::uint32_t>(a) % 101u < static_cast<std::uint32_t>(b) % 101u; });
    std::vector<int> actual;
    for (const auto& entry : table.entries())
        actual.push_back(entry.first);
    EXPECT_EQ(actual, expected);
}

TEST(HotkeyTable, LookupFromAnotherThreadWhileTheTableChanges)
{
    // The hook thread only ever sees a whole sound path (run under the
    // sanitizers, a lookup outside the lock shows as a race or a crash).
    HotkeyTable table;
    table.set(6356992, "a\\x");
    std::atomic<bool> stop{false};
    std::atomic<int> lookups{0};
    std::atomic<bool> torn{false};
    std::thread hook(
        [&]
        {
            while (!stop)
            {
                const juce::String path = table.lookup(6356992);
                if (path != "a\\x" && path != "b\\y")
                    torn = true;
                ++lookups;
            }
        });
    // Runs until both 20000 rounds are done and the other thread has made 1000 lookups, so a
    // thread that starts late still overlaps with the changes.
    for (int i = 0; i < 20000 || lookups < 1000; ++i)
    {
        table.set(6356992, (i % 2) ? "a\\x" : "b\\y");
        // Adds and removes other bindings around the one being looked up. Bit 0 is set in these
        // codes, so at i % 256 == 0x61 the code is 6356993, not 6356992, and the watched binding
        // is never removed.
        table.set((i % 256) << 16 | 1, "c\\z");
        table.remove((i % 256) << 16 | 1);
    }
    // Must come before join(), since the thread's loop ends only when it sees the flag.
    stop = true;
    hook.join();
    EXPECT_FALSE(torn);
}

TEST_F(HotkeyTableFile, SaveWritesTheTextAndCreatesTheSettingFolder)
{
    HotkeyTable table;
    table.set(6356992, utf8("\xe6\x8e\x8c\xe5\xa3\xb0\\\xe9\xbc\x93\xe6\x8e\x8c"));
    ASSERT_FALSE(file.getParentDirectory().exists());

    ASSERT_TRUE(table.save(file));
    // 掌声\鼓掌 is 13 UTF-8 bytes.
    EXPECT_EQ(fileBytes(), std::string(hotkeyFileText(table.entries()).toRawUTF8()));
    EXPECT_EQ(fileBytes().substr(0, 3), "<?x") << "no byte-order mark";
    EXPECT_NE(fileBytes().find("<item\r\n file=\"13."), std::string::npos);
    EXPECT_NE(fileBytes().find("\" \r\n key=\"6356992\" \r\n />\r\n</hotkey>"), std::string::npos);
}

TEST_F(HotkeyTableFile, SaveReplacesALongerOldFileWhole)
{
    // Much longer than the document of an empty table. Writing over the start of the old file
    // without shortening it would leave a tail of x's and fail the exact comparison.
    writeBytes(std::string(10000, 'x'));
    HotkeyTable table;
    ASSERT_TRUE(table.save(file));
    EXPECT_EQ(fileBytes(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<hotkey>\r\n</hotkey>");
}

TEST_F(HotkeyTableFile, LoadReadsWhatSaveWroteAndClearsFirst)
{
    HotkeyTable written;
    written.set(6356992, utf8("\xe4\xb8\xad\\\xe6\x96\x87"));
    written.set((0x41 << 16) | 2, "a\\b");
    // A negative code and a path that leads out of the library must both survive the round trip.
    // The three codes fall into slots 52, 66 and 61, all different, so both tables iterate alike
    // whatever order they were filled in.
    written.set(-7, "..\\outside");
    ASSERT_TRUE(written.save(file));

    HotkeyTable read;
    // Not in the file, so it must be gone after load(): loading replaces the bindings and does not
    // merge them.
    read.set(99, "stale\\entry");
    ASSERT_TRUE(read.load(file));
    EXPECT_EQ(read.entries(), written.entries());
    EXPECT_EQ(read.lookup(99), "");
}

TEST_F(HotkeyTableFile, LaterElementWithTheSameCodeWins)
{
    // Code 5 appears twice with another code between, so the three elements must end up as two
    // bindings.
    writeBytes(hotkeyFileText({{5, "a\\first"}, {6, "a\\other"}, {5, "a\\second"}}).toStdString());
    HotkeyTable table;
    ASSERT_TRUE(table.load(file));
    EXPECT_EQ(table.lookup(5), "a\\second");
    EXPECT_EQ(table.size(), 2);
}

TEST_F(HotkeyTableFile, AssigningACodeToAnotherSoundLeavesOneBindingInTheFile)
{
    HotkeyTable table;
    table.set(6356992, "c\\A");
    table.set(6356992, "c\\B");
    ASSERT_TRUE(table.save(file));
    HotkeyTable read;
    ASSERT_TRUE(read.load(file));
    EXPECT_EQ(read.entries(), (HotkeyEntries{{6356992, "c\\B"}}));
}

TEST_F(HotkeyTableFile, MissingEmptyMalformedOrHugeFilesLoadNothing)
{
    HotkeyTable table;
    table.set(1, "x\\y");
    EXPECT_FALSE(table.load(file));
    EXPECT_EQ(table.size(), 0);

    // An empty file, a document cut off inside its first item, and UTF-16 text with its byte-order
    // mark. The length 6 is given because the zero bytes would otherwise end the string early.
    for (const std::string& bytes : {std::string(), std::string("<hotkey><item file=\"1.AB\""),
                                     std::string("\xff\xfe<\0<\0", 6)})
    {
        writeBytes(bytes);
        // Set again before each load, so that the size of 0 below is the work of this load and not
        // left over from the one before.
        table.set(1, "x\\y");
        EXPECT_FALSE(table.load(file));
        EXPECT_EQ(table.size(), 0);
    }

    // Over the size limit: refused whatever it holds.
    std::string huge = hotkeyFileText({{1, "a\\b"}}).toStdString();
    // Spaces between the XML declaration and the root element are allowed, so the document stays
    // well-formed and its binding complete. Only its size, now above maxHotkeyFileBytes, can make
    // load() refuse it.
    huge.insert(huge.find("<hotkey>"), static_cast<size_t>(maxHotkeyFileBytes), ' ');
    writeBytes(huge);
    EXPECT_FALSE(table.load(file));
    EXPECT_EQ(table.size(), 0);
}

TEST_F(HotkeyTableFile, FileWithByteOrderMarkStillLoads)
{
    writeBytes("\xef\xbb\xbf" + hotkeyFileText({{1, "a\\b"}}).toStdString());
    HotkeyTable table;
    EXPECT_TRUE(table.load(file));
    EXPECT_EQ(table.lookup(1), "a\\b");
}

TEST_F(HotkeyTableFile, SaveIntoAnUnwritablePlaceFailsAndKeepsTheTable)
{
    // Puts an ordinary file where the save below needs a folder.
    writeBytes("a file");
    HotkeyTable table;
    table.set(1, "a\\b");
    // The parent "folder" is a file.
    EXPECT_FALSE(table.save(file.getChildFile("hotkey.xml")));
    EXPECT_EQ(table.lookup(1), "a\\b");
}

TEST_F(HotkeyTableFile, TheHookNeverSeesAnEmptyTableDuringAReload)
{
    HotkeyTable written;
    written.set(6356992, "a\\b");
    ASSERT_TRUE(written.save(file));

    HotkeyTable table;
    // Loaded once before the thread starts, so the binding is there from the first lookup and each
    // miss comes from a reload.
    ASSERT_TRUE(table.load(file));
    std::atomic<bool> done{false};
    std::atomic<int> misses{0}, lookups{0};
    std::thread hook([&] {
        while (!done)
        {
            if (table.lookup(6356992) != "a\\b")
                ++misses;
            ++lookups;
        }
    });
    for (int i = 0; i < 300; ++i)
        table.load(file);
    done = true;
    hook.join();
    // Without any lookups the count of misses would be 0 and prove nothing.
    EXPECT_GT(lookups.load(), 0);
    EXPECT_EQ(misses.load(), 0);
}

TEST_F(HotkeyTableFile, SaveLeavesNoTemporaryFileBehind)
{
    HotkeyTable table;
    table.set(1, "a\\b");
    ASSERT_TRUE(table.save(file));
    table.set(2, "a\\c");
    ASSERT_TRUE(table.save(file));
    // Counts after two saves, one that creates the file and one that replaces it. A leftover
    // temporary file would make the count 2 or more.
    EXPECT_EQ(file.getParentDirectory().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
}

TEST_F(HotkeyTableFile, ADamagedFileKeepsItsCompleteBindingsAndItsBytesInACopy)
{
    const std::string whole = hotkeyFileText({{5, "a\\first"}, {6, "a\\second"}, {7, "a\\third"}}).toStdString();
    struct Case
    {
        const char* name;
        std::string bytes;
        HotkeyEntries kept;
    };
    // Each case damages the same three bindings differently. The first cut falls right after the
    // opening quote of key="6", so that item has no code and only 5 is kept. The third overwrites
    // the second item's end up to the next "<item", and reading has to pick up again at 7. The
    // last counts as damaged because of its declaration, although its bindings are whole.
    const Case cases[] = {
        {"cut inside the second binding", whole.substr(0, whole.find("key=\"6\"") + 5),
         {{5, "a\\first"}}},
        {"cut before the footer", whole.substr(0, whole.find("</hotkey>")),
         {{5, "a\\first"}, {6, "a\\second"}, {7, "a\\third"}}},
        {"random bytes over the middle", whole.substr(0, whole.find(" key=\"6\"")) + "\xff\xfe\x01<<" +
                                             whole.substr(whole.find("<item", whole.find(" key=\"6\""))),
         {{5, "a\\first"}, {7, "a\\third"}}},
        {"an entity declaration", "<!DOCTYPE h [<!ENTITY a \"aaaa\">]>" + whole.substr(whole.find("<hotkey>")),
         {{5, "a\\first"}, {6, "a\\second"}, {7, "a\\third"}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Clears away the file and the copy of the previous case, so that each case starts without
        // an earlier copy.
        folder.getChildFile("setting").deleteRecursively();
        writeBytes(c.bytes);
        HotkeyTable table;
        SettingsFileRead found;
        EXPECT_FALSE(table.load(file, &found));
        EXPECT_TRUE(found.isDamaged());
        EXPECT_TRUE(found.needsNotice());
        EXPECT_EQ(found.itemsKept, (int) c.kept.size());
        for (const auto& [code, soundPath] : c.kept)
            EXPECT_EQ(table.lookup(code), soundPath);
        EXPECT_EQ(table.size(), (int) c.kept.size());
        ASSERT_TRUE(found.copy.isKept());
        juce::MemoryBlock copy;
        ASSERT_TRUE(found.copy.copy.loadFileAsData(copy));
        // The copy must hold the damaged bytes as they were, not a document rebuilt from the kept
        // bindings.
        EXPECT_EQ(copy.toString().toStdString(), c.bytes);

        // Read again: the same damage is not told twice.
        HotkeyTable again;
        again.load(file, &found);
        EXPECT_FALSE(found.needsNotice());
    }
}

TEST(HotkeyTable, ProgramFileIsInTheSettingFolder)
{
    // Only the last two parts are compared, since the program folder depends on where the test
    // runs.
    const juce::File file = HotkeyTable::programFile();
    EXPECT_EQ(file.getFileName(), "hotkey.xml");
    EXPECT_EQ(file.getParentDirectory().getFileName(), "setting");
}

} // namespace
} // namespace sonaro
