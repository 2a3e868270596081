/*
 * Drives the settings tab on a temporary folder, endpoints held in memory and a fake card driver,
 * with a recorder in place of the host panel. A test stores its settings first and then calls
 * build, because the panel reads them in its constructor. Changes made on the controls are checked
 * in the settings, the manager and the recorded messages. The recorder sees posted messages only
 * after dispatchPendingMessages.
 */
#include "engine/VSTSettingPanel.h"

#include "engine/MyAudioManager.h"
#include "engine/testing/EndpointMachine.h"
#include "engine/testing/FakeVirtualCardDriver.h"
#include "settings/MyMessage.h"
#include "settings/testing/MessageLoop.h"

#include <gtest/gtest.h>

using sonaro::IniKeys;
using sonaro::VSTSettingPanel;

namespace
{
// Keeps code and value of the messages in order of arrival. A message posted without a value is
// recorded with 0, so a restart request appears as {33, 0}.
struct SettingsPageRecorder : juce::MessageListener
{
    void handleMessage(const juce::Message& m) override
    {
        if (auto* my = dynamic_cast<const MyMessage*>(&m))
            messages.push_back({my->code, my->intValue});
    }
    std::vector<std::pair<int, int>> messages;
};

class SettingsPageTest : public testing::Test
{
protected:
    SettingsPageTest()
    {
        folder.createDirectory();
        settings.createFolder();
        // The endpoints have to be filled before build, since the panel's constructor writes the
        // snapshot from them.
        sonaro::testing::addMachine(endpoints);
    }
    ~SettingsPageTest() override
    {
        // The panel goes first because it holds a reference to the manager; the folder is deleted
        // when both are gone.
        panel.reset();
        manager.reset();
        folder.deleteRecursively();
    }

    void build()
    {
        manager = std::make_unique<sonaro::MyAudioManager>(folder, std::make_unique<sonaro::FakeVirtualCardDriver>(),
                                                           sonaro::EngineDriverAbi::Guid{});
        panel = std::make_unique<VSTSettingPanel>(*manager, endpoints, hostPanel, settings, snapshot,
                                                  [this](const juce::String& text) { informed.add(text); });
        panel->setSize(750, 760);
        // Delivers what the constructor posted, so a test starts with the start-up message already
        // recorded.
        sonaro::test::dispatchPendingMessages();
    }

    // Declared before the settings and the snapshot, whose initialisers build their paths from it.
    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile("settings-page-" + juce::Uuid().toString(), "");
    sonaro::SettingsFile settings{folder.getChildFile("setting/set.ini").getFullPathName()};
    juce::File snapshot = folder.getChildFile("setting/restore-devices.xml");
    sonaro::MemoryEndpoints endpoints;
    SettingsPageRecorder hostPanel;
    juce::StringArray informed;
    std::unique_ptr<sonaro::MyAudioManager> manager;
    std::unique_ptr<VSTSettingPanel> panel;
};
} // namespace

TEST_F(SettingsPageTest, BuildingWritesTheSnapshotOnceAndShowsTheStoredValues)
{
    settings.setInt(IniKeys::BufferSize, 7); // out of range: preset 3
    settings.setInt(IniKeys::SampleRate, 96000);
    settings.setInt(IniKeys::MicChannelCopy, 2);
    build();
    ASSERT_TRUE(snapshot.existsAsFile());
    EXPECT_EQ(panel->bufferBox.getSelectedId(), 3);
    EXPECT_EQ(panel->rateBox.getText(), "96000");
    EXPECT_EQ(manager->getSampleRate(), 96000);
    EXPECT_TRUE(panel->rightToLeft.getToggleState());
    EXPECT_FALSE(panel->leftToRight.getToggleState());
    EXPECT_EQ(hostPanel.messages, (std::vector<std::pair<int, int>>{{42, 2}})) << "the engine starts with it";
    for (const auto& value : panel->statusValues)
        EXPECT_EQ(value.getText(), "----");

    // A snapshot already there is the desktop before a crash: it is kept.
    snapshot.replaceWithText("kept");
    // The old panel has to go before build replaces the manager it refers to.
    panel.reset();
    build();
    EXPECT_EQ(snapshot.loadFileAsString(), "kept");
}

TEST_F(SettingsPageTest, AnotherRateIsWrittenSetOnTheEngineAndRestartsIt)
{
    build();
    panel->rateBox.setSelectedId(2, juce::sendNotificationSync);
    EXPECT_EQ(settings.getInt(IniKeys::SampleRate), 96000);
    EXPECT_EQ(manager->getSampleRate(), 96000);
    EXPECT_FALSE(panel->rateBox.isEnabled());
    EXPECT_FALSE(panel->bufferBox.isEnabled());
    // The box is disabled by now, but setting it from code still runs onChange. That gives the
    // second 33, without any wait for an answer to the first.
    panel->bufferBox.setSelectedId(1, juce::sendNotificationSync);
    EXPECT_EQ(settings.getInt(IniKeys::BufferSize), 1);
    sonaro::test::dispatchPendingMessages();
    EXPECT_EQ(hostPanel.messages, (std::vector<std::pair<int, int>>{{33, 0}, {33, 0}}));
}

TEST_F(SettingsPageTest, TheChannelCopySwitchesExcludeEachOther)
{
    build();
    // The clicks build on each other: the second has to clear the left switch, and the third hits
    // the right one again and turns it off, which stores 0.
    const struct
    {
        sonaro::MyToggle& clicked;
        int stored;
        bool left, right;
    } clicks[] = {
        {panel->leftToRight, 1, true, false},
        {panel->rightToLeft, 2, false, true},
        {panel->rightToLeft, 0, false, false},
    };
    std::vector<std::pair<int, int>> expected;
    for (const auto& c : clicks)
    {
        // triggerClick is asynchronous too, so the dispatch has to carry out the click as well as
        // deliver the 42 it posts.
        c.clicked.triggerClick();
        sonaro::test::dispatchPendingMessages();
        expected.push_back({42, c.stored});
        EXPECT_EQ(settings.getInt(IniKeys::MicChannelCopy), c.stored);
        EXPECT_EQ(panel->leftToRight.getToggleState(), c.left);
        EXPECT_EQ(panel->rightToLeft.getToggleState(), c.right);
    }
    EXPECT_EQ(hostPanel.messages, expected);
}

TEST_F(SettingsPageTest, TheRestoreButtonTellsWhatTheRestoreDid)
{
    build();
    panel->restoreButton.triggerClick();
    sonaro::test::dispatchPendingMessages();
    // Without the snapshot the second click has nothing to restore from and must say so instead of
    // reporting success.
    snapshot.deleteFile();
    panel->restoreButton.triggerClick();
    sonaro::test::dispatchPendingMessages();
    EXPECT_EQ(informed, juce::StringArray(juce::String::fromUTF8("恢复完成"),
                                          juce::String::fromUTF8("恢复失败:没有找到恢复文件")));
}

TEST_F(SettingsPageTest, TheBoostIsPostedButNotStored)
{
    build();
    // Snapped to 1 + 2 × 10 = 21; label and message both carry the snapped value, not the 20 asked
    // for.
    panel->boostSlider.setValue(20.0, juce::sendNotificationSync);
    sonaro::test::dispatchPendingMessages();
    EXPECT_EQ(panel->boostValue.getText(), "21") << "1 to 100 in steps of 2";
    EXPECT_EQ(hostPanel.messages, (std::vector<std::pair<int, int>>{{41, 21}}));
}
