/*
 * Checks the whole tab on a temporary program folder: what it shows at start, and how messages and
 * imports change the grid, the folders and the hotkey file. Messages are posted as the category
 * list would post them, so each test empties the message queue before looking at the result.
 * Bindings are compared as read back from disk, which also proves that they were saved.
 */
#include "soundpad/LocalSoundPanel.h"

#include "settings/testing/MessageLoop.h"
#include "platform/fakes/MemoryRegistry.h"
#include "soundpad/test/FakeSoundPadPrompts.h"
#include "soundpad/test/SoundPadFolder.h"

#include <gtest/gtest.h>

using sonaro::test::utf8;

namespace
{

class LocalSoundPanelTest : public testing::Test
{
protected:
    LocalSoundPanelTest()
    {
        // The names are chosen to catch loose matching: "abcd" begins with "abc" and "zabc" ends
        // with it, yet neither may be touched when "abc" is deleted or renamed.
        folder.addSounds("abc", {"1", "2"});
        folder.addSounds("abcd", {"1"});
        folder.root.getChildFile("sound/abc/deeper").createDirectory();
        // This sound lies in a subfolder, but its binding below is "abc\3", without the
        // subfolder's name.
        folder.root.getChildFile("sound/abc/deeper/3.wav").replaceWithText("x");
        sonaro::HotkeyTable table;
        table.set(1 << 16, "abc\\1");
        table.set(2 << 16, "abc\\3");
        table.set(3 << 16, "abcd\\1");
        table.set(4 << 16, "zabc\\1");
        table.save(folder.hotkeyFile());
    }

    std::unique_ptr<LocalSoundPanel> makePanel()
    {
        // The null hook lets the sound list's thread end by itself, so no real keyboard is
        // involved.
        auto panel = std::make_unique<LocalSoundPanel>(
            folder.root, prompts, std::make_unique<sonaro::test::FakeSoundPadPrompts>(), nullptr,
            std::make_unique<sonaro::MemoryRegistry>());
        // The selection reaches the page as a posted message 8; until it is delivered the grid
        // shows no category.
        sonaro::test::dispatchPendingMessages(); // the first category gets selected
        return panel;
    }

    std::vector<std::pair<int, juce::String>> savedBindings() const
    {
        sonaro::HotkeyTable table;
        table.load(folder.hotkeyFile());
        auto entries = table.entries();
        // Sorting by key code makes the comparison independent of the table's own order.
        std::sort(entries.begin(), entries.end());
        return entries;
    }

    sonaro::test::SoundPadFolder folder;
    sonaro::test::FakeSoundPadPrompts prompts;
};

} // namespace

TEST_F(LocalSoundPanelTest, ShowsTheOldestCategoryAtStart)
{
    auto panel = makePanel();
    EXPECT_EQ(panel->getGrid().getCategory(), "abc");
    // Two keys, not three: the grid leaves out the sound in "deeper".
    EXPECT_EQ(panel->getGrid().getKeys().size(), 2);
}

TEST_F(LocalSoundPanelTest, ADeletedCategoryTakesItsBindingsAndFolderAlong)
{
    auto panel = makePanel();
    panel->postMessage(new MyMessage(14, 0, "abc"));
    sonaro::test::dispatchPendingMessages();

    EXPECT_FALSE(folder.root.getChildFile("sound/abc").exists());
    // Both "abc\1" and "abc\3" are gone, so deleting a category also reaches bindings of sounds in
    // its subfolders.
    EXPECT_EQ(savedBindings(), (std::vector<std::pair<int, juce::String>>{{3 << 16, "abcd\\1"},
                                                                          {4 << 16, "zabc\\1"}}));
}

TEST_F(LocalSoundPanelTest, BindingsFollowARenamedCategoryOnly)
{
    auto panel = makePanel();
    panel->postMessage(new MyMessage(17, 0, "abc|x"));
    sonaro::test::dispatchPendingMessages();

    // Only the part before the backslash changes: "abc\3" becomes "x\3" and keeps its key.
    EXPECT_EQ(
        savedBindings(),
        (std::vector<std::pair<int, juce::String>>{
            {1 << 16, "x\\1"}, {2 << 16, "x\\3"}, {3 << 16, "abcd\\1"}, {4 << 16, "zabc\\1"}}));
}

TEST_F(LocalSoundPanelTest, ImportIntoTheShownCategoryRebuildsTheGrid)
{
    auto panel = makePanel();
    const auto source = folder.root.getChildFile("1.mp3");
    source.replaceWithText("ID3");

    panel->importInto({source}, "abcd"); // not shown: the grid stays
    EXPECT_EQ(panel->getGrid().getKeys().size(), 2);
    panel->importInto({source}, "abc");
    ASSERT_EQ(panel->getGrid().getKeys().size(), 3);
    // "abc" already has a sound "1", so the copy of 1.mp3 is expected under the name "12" and not
    // in place of the old one.
    EXPECT_EQ(panel->getGrid().getKeys()[2]->getSoundName(), "12");
    // The import copies; the user's own file must still be there.
    EXPECT_TRUE(source.existsAsFile());
}
