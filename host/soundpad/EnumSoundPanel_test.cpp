/*
 * Tests the sound grid on a temporary program folder holding real sound folders and a hotkey file.
 * Bindings are written to the file before a grid is built, because the grid reads it in its
 * constructor; later changes go through messages, and the file is read back to prove they were
 * saved. The playback tests install a fake player and look at the arguments it was started with.
 * Boxes go to a fake, so the notice about a damaged file can be examined.
 */
#include "soundpad/EnumSoundPanel.h"

#include "settings/MyMessage.h"
#include "settings/testing/MessageLoop.h"
#include "soundpad/test/FakeSoundPadPrompts.h"
#include "soundpad/test/SoundPadFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

using sonaro::test::utf8;

namespace
{

// A code carries the key from bit 16 upwards and the modifiers below it: numberPad1 is 0x610000
// and ctrlA is 0x410002.
constexpr int numberPad1 = 0x61 << 16;
constexpr int ctrlA = (0x41 << 16) | 2;

class EnumSoundPanelTest : public testing::Test
{
protected:
    EnumSoundPanelTest()
    {
        // Added out of alphabetical order, so that listing by age can be told from listing by
        // name. Both categories have a sound "a", which lets a test move a binding between them.
        folder.addSounds(clap, {"b", "a", "c"});
        folder.addSounds(cheer, {"a"});
    }

    // Loads before it sets, so that a second call keeps the first binding. A grid already built
    // does not notice the change.
    void bind(int code, const juce::String& soundPath) const
    {
        sonaro::HotkeyTable table;
        table.load(folder.hotkeyFile());
        table.set(code, soundPath);
        table.save(folder.hotkeyFile());
    }

    // Reads the file into a fresh table, so the result shows what was saved and not what the grid
    // holds in memory.
    std::vector<std::pair<int, juce::String>> savedBindings() const
    {
        sonaro::HotkeyTable table;
        table.load(folder.hotkeyFile());
        return table.entries();
    }

    juce::StringArray keyNames(const EnumSoundPanel& grid) const
    {
        juce::StringArray names;
        for (auto* key : grid.getKeys())
            names.add(key->getSoundName());
        return names;
    }

    const juce::String clap = utf8("掌声"), cheer = utf8("欢呼");
    sonaro::test::SoundPadFolder folder;
    sonaro::test::FakeSoundPadPrompts prompts;
};

} // namespace

TEST_F(EnumSoundPanelTest, ShowsOneKeyPerSoundOldestFirstWithTheBindingOfEachSound)
{
    bind(numberPad1, clap + "\\a");
    EnumSoundPanel grid(folder.root, prompts);
    grid.showCategory(clap);

    EXPECT_EQ(keyNames(grid), sonaro::test::strings({"b", "a", "c"}));
    const auto& keys = grid.getKeys();
    // Code 0 means that no hotkey is bound. Only "a", the second key, has one.
    EXPECT_EQ(keys[0]->getKeyCode(), 0);
    EXPECT_EQ(keys[0]->getHotkeyText(), utf8("快捷键:无"));
    EXPECT_EQ(keys[1]->getKeyCode(), numberPad1);
    EXPECT_EQ(keys[1]->getHotkeyText(), utf8("快捷键:小键盘1"));
    EXPECT_EQ(keys[1]->getPlayText(), "a");
}

TEST_F(EnumSoundPanelTest, LaysKeysOutInWholeCellsWithAtLeastOneColumn)
{
    folder.addSounds(clap, {"d", "e"}); // five keys
    EnumSoundPanel grid(folder.root, prompts);
    grid.showCategory(clap);

    struct Case
    {
        // Columns are the whole cells of 155 that fit: 400 gives 2, so five keys fill 3 rows, the
        // last key stands at x 0 and y 2 x 65 = 130, and the height is 3 x 65 = 195.
        int width, lastX, lastY, height;
    } cases[] = {
        {400, 0, 130, 195}, // 2 columns, 3 rows
        {620, 0, 65, 130},  // 4 columns
        {100, 0, 260, 325}, // narrower than one cell: still one column
        {775, 620, 0, 65},  // exactly 5 cells
    };
    for (const auto& c : cases)
    {
        grid.layOut(c.width);
        const auto last = grid.getKeys().getLast()->getBounds();
        EXPECT_EQ(last, juce::Rectangle<int>(c.lastX, c.lastY, 150, 60)) << c.width;
        EXPECT_EQ(grid.getHeight(), c.height) << c.width;
        EXPECT_EQ(grid.getWidth(), c.width);
    }
}

// Sets, moves and removes one binding; each step starts from the table the previous one left, and
// each must reach both the file and memory.
TEST_F(EnumSoundPanelTest, BindingMessagesChangeTheTableAndSaveTheFile)
{
    EnumSoundPanel grid(folder.root, prompts);
    grid.showCategory(clap);

    grid.postMessage(new MyMessage(12, ctrlA, clap + "\\a"));
    sonaro::test::dispatchPendingMessages();
    EXPECT_EQ(savedBindings(), (std::vector<std::pair<int, juce::String>>{{ctrlA, clap + "\\a"}}));

    grid.postMessage(new MyMessage(19, 0, clap + "\\a", cheer + "\\a"));
    sonaro::test::dispatchPendingMessages();
    EXPECT_EQ(savedBindings(), (std::vector<std::pair<int, juce::String>>{{ctrlA, cheer + "\\a"}}));
    EXPECT_EQ(grid.getBindings().lookup(ctrlA), cheer + "\\a");

    grid.postMessage(new MyMessage(11, ctrlA));
    sonaro::test::dispatchPendingMessages();
    EXPECT_TRUE(savedBindings().empty());
    EXPECT_EQ(grid.getBindings().lookup(ctrlA), "");
}

TEST_F(EnumSoundPanelTest, ACodeGivenToAnotherSoundLeavesOneBindingAndNoStaleKey)
{
    bind(numberPad1, clap + "\\a");
    EnumSoundPanel grid(folder.root, prompts);
    grid.showCategory(clap);

    // The key's request reaches the grid as a message. The code belonged to another sound, so the
    // grid is rebuilt and its old keys are deleted; they are therefore fetched again below.
    grid.getKeys()[0]->assign(numberPad1); // b takes numeric pad 1 from a
    sonaro::test::dispatchPendingMessages();

    EXPECT_EQ(savedBindings(),
              (std::vector<std::pair<int, juce::String>>{{numberPad1, clap + "\\b"}}));
    EXPECT_EQ(grid.getKeys()[0]->getKeyCode(), numberPad1);
    EXPECT_EQ(grid.getKeys()[1]->getKeyCode(), 0);
    EXPECT_EQ(grid.getKeys()[1]->getHotkeyText(), utf8("快捷键:无"));
}

TEST_F(EnumSoundPanelTest, TriggerPlaysTheBoundSoundAtTheGridsVolume)
{
    folder.installFakePlayer();
    bind(numberPad1, clap + "\\c");
    EnumSoundPanel grid(folder.root, prompts);
    // Half of the 1000 maximum, which reaches the player as 16384, half of 32768. No category is
    // shown, as a trigger needs only the table.
    grid.setVolume(500);

    grid.trigger(numberPad1);
    EXPECT_EQ(folder.playerArguments(),
              sonaro::test::strings({"-f", "16384", folder.sound(clap, "c").getFullPathName()}));
}

TEST_F(EnumSoundPanelTest, BoundPathsOutsideTheLibraryAreNeverPlayed)
{
    folder.installFakePlayer();
    // The file exists, so silence cannot be put down to a missing sound.
    folder.root.getChildFile("outside.mp3").replaceWithText("ID3");
    // One path climbs out of the sound folder and the other starts at an absolute folder. Both
    // load as bindings and have to be refused when they are played.
    bind(numberPad1, "..\\outside");
    bind(ctrlA, "/tmp\\x");
    EnumSoundPanel grid(folder.root, prompts);

    grid.trigger(numberPad1);
    grid.trigger(ctrlA);
    grid.play("..\\outside.mp3");
    grid.trigger(0x42 << 16); // bound to nothing
    // Gives a player started by mistake time to write its arguments; without the wait the check
    // could pass too early.
    juce::Thread::sleep(300);
    EXPECT_FALSE(folder.argsFile().exists());
}

TEST_F(EnumSoundPanelTest, AHotkeyFileCutShortKeepsItsFirstBindingABackupAndTellsTheUserOnce)
{
    // The inner search finds the first item, the outer one starts a character later and finds the
    // second, and 12 characters of that one are kept. The first binding stays whole.
    const std::string whole =
        sonaro::hotkeyFileText({{numberPad1, clap + "\\a"}, {ctrlA, clap + "\\b"}}).toStdString();
    // Cut inside the second binding.
    const std::string cut = whole.substr(0, whole.find("<item", whole.find("<item") + 1) + 12);
    ASSERT_TRUE(folder.hotkeyFile().replaceWithData(cut.data(), cut.size()));

    EnumSoundPanel grid(folder.root, prompts);
    EXPECT_EQ(grid.getBindings().lookup(numberPad1), clap + "\\a");
    // The constructor only queues the notice, so no box exists until the messages are dispatched.
    sonaro::test::dispatchPendingMessages();
    ASSERT_EQ(prompts.boxes.size(), 1u);

    const auto copies = folder.hotkeyFile().getParentDirectory().findChildFiles(
        juce::File::findFiles, false, "hotkey.xml.damaged-*");
    ASSERT_EQ(copies.size(), 1);
    juce::MemoryBlock kept;
    ASSERT_TRUE(copies[0].loadFileAsData(kept));
    // The copy must hold the damaged text exactly, including the half item that the table could
    // not use.
    EXPECT_EQ(kept.toString().toStdString(), cut);
    EXPECT_TRUE(prompts.boxes[0].text.contains(copies[0].getFullPathName()));
    // The notice also gives the number of hotkeys that were saved, here one.
    EXPECT_TRUE(prompts.boxes[0].text.contains(utf8("1 个快捷键")));

    // One new binding: the file holds the kept one and the new one.
    grid.postMessage(new MyMessage(12, ctrlA, cheer + "\\a"));
    sonaro::test::dispatchPendingMessages();
    const auto saved = savedBindings();
    EXPECT_EQ(saved.size(), 2u);
    EXPECT_NE(std::find(saved.begin(), saved.end(), std::make_pair(numberPad1, clap + "\\a")), saved.end());
    EXPECT_NE(std::find(saved.begin(), saved.end(), std::make_pair(ctrlA, cheer + "\\a")), saved.end());

    // Reading the file again tells nothing more.
    grid.reloadBindings();
    sonaro::test::dispatchPendingMessages();
    EXPECT_EQ(prompts.boxes.size(), 1u);
}
