/*
 * Tests a sound key against files on disk and a listener that records the messages meant for its
 * grid. Where messages matter, a test first lets the message loop run, because posted messages
 * arrive only then. The checks cover the posted codes and their values, the key's own state, the
 * files and the recorded prompts.
 */
#include "soundpad/SoundKeyBtn.h"

#include "settings/testing/MessageLoop.h"
#include "soundpad/PreviewSoundKeyBtn.h"
#include "soundpad/test/FakeSoundPadPrompts.h"
#include "soundpad/test/SoundPadFolder.h"

#include <gtest/gtest.h>

using sonaro::test::utf8;
using Prompts = sonaro::test::FakeSoundPadPrompts;

namespace
{

// The key number sits in the upper 16 bits, so 0x62 << 16 is 0x620000; the cases below use 0x61
// for pad 1 and 0x69 for pad 9.
constexpr int numberPad2 = 0x62 << 16;

// Sets up three categories, one of them empty, with a sound "a" in the first for the key under
// test. folder is declared before library, which takes its path from it.
class SoundKeyBtnTest : public testing::Test
{
protected:
    SoundKeyBtnTest()
    {
        folder.addSounds(clap, {"a"});
        folder.addSounds(cheer, {"b"});
        folder.addSounds(chime, {});
    }

    std::unique_ptr<SoundKeyBtn> makeKey(int code)
    {
        return std::make_unique<SoundKeyBtn>(library, clap, "a", code, grid, prompts);
    }

    // The list keeps growing across calls unless grid.records is cleared, so a second call in one
    // test also returns the earlier codes.
    std::vector<int> postedCodes()
    {
        sonaro::test::dispatchPendingMessages();
        return grid.codes();
    }

    const juce::String clap = utf8("掌声"), cheer = utf8("欢呼"), chime = utf8("提示音");
    sonaro::test::SoundPadFolder folder;
    sonaro::SoundLibrary library{folder.root.getChildFile("sound")};
    sonaro::test::RecordingListener grid;
    Prompts prompts;
};

} // namespace

TEST_F(SoundKeyBtnTest, ClearingPostsTheOldCodeAndRelabelsAtOnce)
{
    auto key = makeKey(numberPad2);
    key->menuItemChosen(SoundKeyBtn::clearItem, {});
    EXPECT_EQ(key->getKeyCode(), 0);
    EXPECT_EQ(key->getHotkeyText(), utf8("快捷键:无"));
    ASSERT_EQ(postedCodes(), std::vector<int>{11});
    EXPECT_EQ(grid.records[0].intValue, numberPad2);

    key->menuItemChosen(SoundKeyBtn::clearItem, {}); // nothing left to clear
    // Still the single 11 from before: the second clear posted nothing.
    EXPECT_EQ(postedCodes(), std::vector<int>{11});
}

TEST_F(SoundKeyBtnTest, NumberPadItemsReplaceTheBinding)
{
    // The first case starts unbound and posts just 12; the second replaces pad 2 by pad 9 and
    // posts 11 before 12.
    struct Case
    {
        int itemId, oldCode;
        std::vector<int> posted;
        int newCode;
        const char* label;
    } cases[] = {
        {2, 0, {12}, 0x61 << 16, "快捷键:小键盘1"},
        {10, numberPad2, {11, 12}, 0x69 << 16, "快捷键:小键盘9"},
    };
    for (const auto& c : cases)
    {
        grid.records.clear();
        auto key = makeKey(c.oldCode);
        key->menuItemChosen(c.itemId, {});
        EXPECT_EQ(postedCodes(), c.posted) << c.itemId;
        EXPECT_EQ(key->getKeyCode(), c.newCode);
        EXPECT_EQ(key->getHotkeyText(), utf8(c.label));
        const auto& set = grid.records.back();
        EXPECT_EQ(set.intValue, c.newCode);
        EXPECT_EQ(set.text1, clap + "\\a");
        if (c.oldCode != 0)
        {
            // The removal must name the old code, which the key itself no longer holds by then.
            EXPECT_EQ(grid.records.front().intValue, c.oldCode);
        }
    }
}

TEST_F(SoundKeyBtnTest, PlayButtonAsksTheGridToPlayTheSoundFile)
{
    auto key = makeKey(0);
    // Child 0 is the play button, the first one the key's constructor adds.
    auto* play = dynamic_cast<juce::Button*>(key->getChildComponent(0));
    ASSERT_NE(play, nullptr);
    // triggerClick() queues the click, so the handler runs and posts 10 only while messages are
    // dispatched.
    play->triggerClick();
    sonaro::test::dispatchPendingMessages();
    ASSERT_EQ(grid.codes(), std::vector<int>{10});
    EXPECT_EQ(grid.records[0].text1, clap + "\\a.mp3");
}

TEST_F(SoundKeyBtnTest, DeleteAsksFirstAndOnYesRemovesFileAndBinding)
{
    prompts.yesNoCancelAnswer = Prompts::Answer::no;
    auto key = makeKey(numberPad2);
    key->deleteSound();
    EXPECT_TRUE(folder.sound(clap, "a").existsAsFile());
    EXPECT_TRUE(postedCodes().empty());
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, utf8("确认删除此特效声吗?"));

    prompts.yesNoCancelAnswer = Prompts::Answer::yes;
    key->deleteSound();
    EXPECT_FALSE(folder.sound(clap, "a").exists());
    EXPECT_EQ(postedCodes(), (std::vector<int>{11, 9}));
    EXPECT_EQ(grid.records[0].intValue, numberPad2);
    EXPECT_EQ(grid.records[1].text1, clap);
}

TEST_F(SoundKeyBtnTest, MoveOffersTheOtherCategoriesAndMovesTheFile)
{
    auto key = makeKey(0);
    const auto targets = key->moveTargets();
    EXPECT_EQ(targets, sonaro::test::strings({cheer, chime}));

    // Id 13 + 1 picks targets[1], the category that had no sounds.
    key->menuItemChosen(SoundKeyBtn::firstMoveItem + 1, targets);
    EXPECT_FALSE(folder.sound(clap, "a").exists());
    EXPECT_TRUE(folder.sound(chime, "a").existsAsFile());
    EXPECT_EQ(postedCodes(), (std::vector<int>{19, 20}));
    EXPECT_EQ(grid.records[0].text1, clap + "\\a");
    EXPECT_EQ(grid.records[0].text2, chime + "\\a");
}

TEST_F(SoundKeyBtnTest, MoveOntoASoundOfTheSameNameIsRefused)
{
    folder.addSounds(cheer, {"a"});
    auto key = makeKey(0);
    key->moveTo(cheer);
    EXPECT_TRUE(folder.sound(clap, "a").existsAsFile());
    EXPECT_TRUE(postedCodes().empty());
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].icon, juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ(prompts.boxes[0].text, "[" + cheer + utf8("]分类下已经有同名的音效了,移动不了"));

    // No folder was made for this category, which leads to the general failure message instead of
    // the name clash.
    key->moveTo(utf8("不存在"));
    ASSERT_EQ(prompts.boxes.size(), 2u);
    EXPECT_EQ(prompts.boxes[1].text, utf8("移动失败,未知原因,请稍后再试"));
}

TEST_F(SoundKeyBtnTest, GridKeysOfferTheMoveSubmenuAndPreviewKeysDoNot)
{
    auto key = makeKey(0);
    PreviewSoundKeyBtn preview(library, clap, "a", 0, grid, prompts);
    EXPECT_EQ(preview.getPlayText(), clap + "\\a");
    EXPECT_TRUE(preview.moveTargets().isEmpty());

    const auto countItems = [](const juce::PopupMenu& menu, bool& hasSubmenu)
    {
        // The iterator stays on the top level by default, so a submenu counts as one item whatever
        // it holds.
        int n = 0;
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next(); ++n)
            hasSubmenu = hasSubmenu || it.getItem().subMenu != nullptr;
        return n;
    };
    bool gridSubmenu = false, previewSubmenu = false;
    // One clear item, nine pad digits and the custom item make 11; the move submenu makes 12.
    EXPECT_EQ(countItems(key->buildHotkeyMenu(key->moveTargets()), gridSubmenu), 12);
    EXPECT_EQ(countItems(preview.buildHotkeyMenu({}), previewSubmenu), 11);
    EXPECT_TRUE(gridSubmenu);
    EXPECT_FALSE(previewSubmenu);
}

TEST_F(SoundKeyBtnTest, BoundKeysArePinkAndOthersFaintWhite)
{
    for (const int code : {0, numberPad2})
    {
        auto key = makeKey(code);
        juce::Image image(juce::Image::ARGB, 150, 60, true);
        juce::Graphics g(image);
        // Calling paint() directly draws the background without the child buttons and label, so
        // one pixel is enough.
        key->paint(g);
        const auto expected = code != 0 ? juce::Colour(0xFFFFC0CB).withAlpha(0.5f)
                                        : juce::Colours::white.withAlpha(0.1f);
        const auto pixel = image.getPixelAt(140, 50);
        // A tolerance of 2 allows for rounding, since the image stores colours premultiplied by
        // alpha.
        EXPECT_NEAR(pixel.getAlpha(), expected.getAlpha(), 2) << code;
        EXPECT_NEAR(pixel.getRed(), expected.getRed(), 2) << code;
        EXPECT_NEAR(pixel.getGreen(), expected.getGreen(), 2) << code;
        EXPECT_NEAR(pixel.getBlue(), expected.getBlue(), 2) << code;
    }
}
