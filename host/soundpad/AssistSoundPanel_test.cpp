/*
 * Drives the whole page against a temporary sound-pad folder, with fakes for the prompts, the
 * keyboard hook and the registry. A test prepares files in the folder, builds the page with
 * makePage(), then acts through clicks, showTab() or posted messages. Clicks and messages take
 * effect only when the message loop runs, so dispatchPendingMessages() comes between an action and
 * its checks.
 */
#include "soundpad/AssistSoundPanel.h"

#include "settings/testing/MessageLoop.h"
#include "platform/fakes/MemoryRegistry.h"
#include "soundpad/test/FakeKeyboardHook.h"
#include "soundpad/test/FakeSoundPadPrompts.h"
#include "soundpad/test/SoundPadFolder.h"

#include <gtest/gtest.h>

using sonaro::IniKeys;
using sonaro::test::utf8;

namespace
{

// The key sits in the bits from 16 up, so adding 1 << 16 gives the next key: 0x65 becomes 0x66.
constexpr int numberPad5 = 0x65 << 16;

class AssistSoundPanelTest : public testing::Test
{
protected:
    // The tests count on these two sounds: the grid shows two keys, and index 1 is "b".
    AssistSoundPanelTest() { folder.addSounds(utf8("掌声"), {"a", "b"}); }

    sonaro::SettingsFile settings() const
    {
        return sonaro::SettingsFile(folder.root.getChildFile("setting/set.ini").getFullPathName());
    }

    // Settings and files the page is to start with must be written before this call, because the
    // constructor reads the stored settings.
    std::unique_ptr<AssistSoundPanel> makePage()
    {
        AssistSoundPanel::Services services;
        services.programFolder = folder.root;
        services.prompts = std::make_unique<sonaro::test::FakeSoundPadPrompts>();
        services.categoryPrompts = std::make_unique<sonaro::test::FakeSoundPadPrompts>();
        auto fakeHook = std::make_unique<sonaro::test::FakeKeyboardHook>();
        hook = fakeHook.get();
        services.hook = std::move(fakeHook);
        services.registry = std::make_unique<sonaro::MemoryRegistry>();
        auto page = std::make_unique<AssistSoundPanel>(std::move(services));
        // Setting a size runs resized(), without which the buttons and pages would have empty
        // bounds.
        page->setSize(800, 600);
        // Lets anything posted while the page was built arrive before the test begins.
        sonaro::test::dispatchPendingMessages();
        return page;
    }

    std::vector<juce::String> visiblePages(AssistSoundPanel& page) const
    {
        std::vector<juce::String> names;
        for (int i = 0; i < page.getNumChildComponents(); ++i)
        {
            auto* child = page.getChildComponent(i);
            // The tab buttons are children of the page too and stay visible, so they are left out.
            if (child->isVisible() && dynamic_cast<juce::Button*>(child) == nullptr)
                names.push_back(child->getName());
        }
        return names;
    }

    sonaro::test::SoundPadFolder folder;
    sonaro::test::FakeKeyboardHook* hook = nullptr;
};

} // namespace

TEST_F(AssistSoundPanelTest, StartsOnTheLocalPageWithTheStoredSettings)
{
    settings().setBool(IniKeys::AssistSoundKeySwitch, false);
    settings().setInt(IniKeys::AssistSoundVolume, 400);
    auto page = makePage();

    EXPECT_EQ(page->getCurrentTab(), 0);
    EXPECT_EQ(visiblePages(*page), std::vector<juce::String>{"LocalSoundPanel"});
    EXPECT_FALSE(page->getLocalSoundPanel().getSoundList().getHotkeySwitch());
    EXPECT_EQ(page->getLocalSoundPanel().getGrid().getVolume(), 400);
    EXPECT_EQ(page->getKeyPreviewPanel().getGrid().getVolume(), 400);
    EXPECT_EQ(page->getLocalSoundPanel().getGrid().getKeys().size(), 2);
    EXPECT_EQ(page->getTabButton(3).getBounds(), juce::Rectangle<int>(200, 0, 130, 40));
    // The page area is what remains below the tab row: 600 - 40 = 560 high.
    EXPECT_EQ(page->getLocalSoundPanel().getBounds(), juce::Rectangle<int>(0, 40, 800, 560));
}

TEST_F(AssistSoundPanelTest, ATabShowsItsPageAloneAndMarksItsButton)
{
    auto page = makePage();
    // The local page shows at the start, so its tab comes last; that way each click has to change
    // the visible page.
    const std::pair<int, const char*> tabs[] = {
        {3, "KeyPreviewPanel"}, {2, "OnlineSoundPanel"}, {4, ""}, {1, "LocalSoundPanel"}};
    for (const auto& [tab, name] : tabs)
    {
        // triggerClick() only posts the click, so nothing has changed until the messages are
        // dispatched.
        page->getTabButton(tab).triggerClick();
        sonaro::test::dispatchPendingMessages();
        EXPECT_EQ(page->getCurrentTab(), tab);
        const auto shown = visiblePages(*page);
        ASSERT_EQ(shown.size(), 1u) << tab;
        if (*name != 0)
        {
            EXPECT_EQ(shown[0], name);
        }
        // showTab() sets the colour on one button and removes it from the rest, so a mark left
        // behind on an earlier tab fails here.
        for (int other = 1; other <= 4; ++other)
            EXPECT_EQ(page->getTabButton(other).isColourSpecified(juce::TextButton::buttonColourId),
                      other == tab)
                << tab << " " << other;
    }
}

TEST_F(AssistSoundPanelTest, TheLocalTabAndMessage39ReloadTheBindings)
{
    auto page = makePage();
    auto& grid = page->getLocalSoundPanel().getGrid();
    // Writes the hotkey file behind the page's back. The table starts empty, so each call leaves
    // the file with a single binding.
    const auto bindOnDisk = [&](int code)
    {
        sonaro::HotkeyTable table;
        table.set(code, utf8("掌声\\b"));
        table.save(folder.hotkeyFile());
    };

    bindOnDisk(numberPad5);
    // No tab has been clicked yet, so this also covers choosing the local tab while its page is
    // already showing.
    page->showTab(1);
    EXPECT_EQ(grid.getKeys()[1]->getKeyCode(), numberPad5);

    bindOnDisk(numberPad5 + (1 << 16));
    // JUCE takes ownership of the posted message and deletes it after delivery.
    page->postMessage(new MyMessage(39));
    sonaro::test::dispatchPendingMessages();
    // The earlier key must be gone, which shows that a reload replaces the table and does not add
    // to it.
    EXPECT_EQ(grid.getBindings().lookup(numberPad5), "");
    EXPECT_EQ(grid.getKeys()[1]->getKeyCode(), numberPad5 + (1 << 16));
}

TEST_F(AssistSoundPanelTest, SettingsMessagesReachTheGridAndTheHook)
{
    // The player has to be in the folder before the play request below is delivered.
    folder.installFakePlayer();
    auto page = makePage();
    page->postMessage(new MyMessage(24, 10));
    page->postMessage(new MyMessage(23, 0));
    sonaro::test::dispatchPendingMessages();
    EXPECT_EQ(page->getLocalSoundPanel().getGrid().getVolume(), 10);
    EXPECT_FALSE(page->getLocalSoundPanel().getSoundList().getHotkeySwitch());

    // Sent in a second round, after the new volume has been checked. The request names category
    // and file with a backslash, while the player must be given the full path of the sound.
    page->postMessage(new MyMessage(10, 0, utf8("掌声\\a.mp3")));
    sonaro::test::dispatchPendingMessages();
    EXPECT_EQ(
        folder.playerArguments(),
        sonaro::test::strings({"-f", "327", folder.sound(utf8("掌声"), "a").getFullPathName()}));
}
