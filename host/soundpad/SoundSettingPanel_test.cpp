/*
 * Tests that the settings tab reads its values when it is built, tells its page about changes and
 * writes the file only when it is destroyed. A recording listener plays the page. Posted messages
 * reach it only when the pending ones are dispatched, so the tests do that before they look at the
 * records.
 */
#include "soundpad/SoundSettingPanel.h"

#include "settings/testing/MessageLoop.h"
#include "soundpad/test/SoundPadFolder.h"

#include <gtest/gtest.h>

using sonaro::IniKeys;
using sonaro::test::utf8;

namespace
{

class SoundSettingPanelTest : public testing::Test
{
protected:
    sonaro::SettingsFile settings() const
    {
        // Each call makes a new object for the same file, so the tests do not share one with the
        // panel.
        return sonaro::SettingsFile(folder.root.getChildFile("setting/set.ini").getFullPathName());
    }

    sonaro::test::SoundPadFolder folder;
    sonaro::test::RecordingListener page;
};

} // namespace

TEST_F(SoundSettingPanelTest, StartsFromTheStoredSettingsOrTheirDefaults)
{
    {
        SoundSettingPanel panel(page, settings());
        EXPECT_TRUE(panel.getHotkeySwitch());
        EXPECT_EQ(panel.getVolume(), 1000);
        EXPECT_EQ(panel.getDeviceBox().getText(), "XMOS 1");
        EXPECT_FALSE(panel.getDeviceBox().isVisible());
    }
    // The first panel has already written its values back at the end of its scope, so it cannot
    // overwrite these two.
    settings().setBool(IniKeys::AssistSoundKeySwitch, false);
    settings().setInt(IniKeys::AssistSoundVolume, 300);
    SoundSettingPanel panel(page, settings());
    EXPECT_FALSE(panel.getHotkeySwitch());
    EXPECT_EQ(panel.getVolume(), 300);
    sonaro::test::dispatchPendingMessages();
    EXPECT_TRUE(page.records.empty()) << "reading the settings notifies nobody";
}

TEST_F(SoundSettingPanelTest, ChangesAreToldToTheSoundPadPage)
{
    SoundSettingPanel panel(page, settings());
    panel.getSwitchButton().triggerClick();
    // triggerClick only posts the click, so this call runs the click as well as delivering the
    // message that follows from it.
    sonaro::test::dispatchPendingMessages();
    panel.getVolumeSlider().setValue(250, juce::sendNotificationSync);
    sonaro::test::dispatchPendingMessages();

    ASSERT_EQ(page.codes(), (std::vector<int>{23, 24}));
    // The switch starts on by default, so one click turns it off and sends 0.
    EXPECT_EQ(page.records[0].intValue, 0);
    EXPECT_EQ(page.records[1].intValue, 250);
}

TEST_F(SoundSettingPanelTest, SettingsReachTheFileOnlyWhenThePanelGoes)
{
    auto panel = std::make_unique<SoundSettingPanel>(page, settings());
    // Without notification nothing is posted; the destructor reads the controls themselves, so the
    // changes are still saved.
    panel->getSwitchButton().setToggleState(false, juce::dontSendNotification);
    panel->getVolumeSlider().setValue(120, juce::dontSendNotification);
    // The slider already stands at 120, but the file still gives the default.
    EXPECT_EQ(settings().getInt(IniKeys::AssistSoundVolume), 1000);

    panel.reset();
    EXPECT_EQ(settings().getInt(IniKeys::AssistSoundKeySwitch), 0);
    EXPECT_EQ(settings().getInt(IniKeys::AssistSoundVolume), 120);
    EXPECT_EQ(settings().getString(IniKeys::AssistSoundDevice), "XMOS 1");
}
