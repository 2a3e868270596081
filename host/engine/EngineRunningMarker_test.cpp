/*
 * Plays a program start after a killed run against endpoints held in memory. The fixture fills
 * them and makes a temporary folder; switchOverAndDie() then takes the snapshot, writes the marker
 * and runs the endpoint switch without giving anything back. The tests compare the endpoint states
 * around the restore, read the notice and check that the marker is gone.
 */
#include "engine/EngineRunningMarker.h"

#include "engine/EndpointSwitch.h"
#include "engine/RestoreDevices.h"
#include "engine/testing/EndpointMachine.h"

#include <gtest/gtest.h>

using namespace sonaro;
using sonaro::testing::addMachine;
using sonaro::testing::stateOf;

namespace
{
class EngineRunningMarkerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        addMachine(endpoints);
        folder.createDirectory();
    }
    void TearDown() override { folder.deleteRecursively(); }

    /** The engine's switch-on on this machine, as a run that is then killed leaves it. */
    void switchOverAndDie()
    {
        // The snapshot comes before the switch, or it would record the desktop as already switched
        // over.
        ASSERT_TRUE(RestoreDevices::saveSnapshot(endpoints, snapshot));
        ASSERT_TRUE(EngineRunningMarker::write(marker));
        EndpointSwitch change(endpoints, SettingsFile(folder.getChildFile("set.ini").getFullPathName()));
        change.hideVirtualCard();
        change.saveDefaults();
        change.showVirtualCard();
        change.takeOver();
    }

    MemoryEndpoints endpoints;
    // Declared ahead of the two files below, which take their paths from it when the fixture is
    // built.
    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getNonexistentChildFile("engine-marker-" + juce::Uuid().toString(), "");
    juce::File snapshot = folder.getChildFile("restore-devices.xml");
    juce::File marker = folder.getChildFile("engine-running");
};
} // namespace

TEST_F(EngineRunningMarkerTest, WithoutTheMarkerAStartChangesNothing)
{
    ASSERT_TRUE(RestoreDevices::saveSnapshot(endpoints, snapshot));
    // Changed after the snapshot, so that a restore would have something to put back; the counter
    // is then zeroed to leave this edit out.
    endpoints.setEnabled("hdmi", false);
    endpoints.changes = 0;
    EXPECT_FALSE(giveDesktopBackAfterUnfinishedRun(endpoints, marker, snapshot).has_value());
    EXPECT_EQ(endpoints.changes, 0);
}

TEST_F(EngineRunningMarkerTest, TheDesktopComesBackWithTheVirtualCardSwitchedOff)
{
    const auto before = stateOf(endpoints);
    switchOverAndDie();
    // Were the switch-over to change nothing, the comparison after the restore would prove
    // nothing.
    ASSERT_NE(stateOf(endpoints), before);

    const auto notice = giveDesktopBackAfterUnfinishedRun(endpoints, marker, snapshot);
    ASSERT_TRUE(notice.has_value());
    EXPECT_TRUE(notice->endsWith(juce::String::fromUTF8("恢复完成")));
    EXPECT_EQ(stateOf(endpoints), before);
    EXPECT_FALSE(marker.exists());
}

TEST_F(EngineRunningMarkerTest, WhatCouldNotBeGivenBackIsNamedInTheNotice)
{
    switchOverAndDie();
    // The snapshot names a device the system no longer has.
    juce::String text = snapshot.loadFileAsString();
    text = text.replace("<Device>hdmi</Device>", "<Device>hdmi</Device>\n    <Device>gone-headset</Device>");
    ASSERT_TRUE(snapshot.replaceWithText(text));

    const auto notice = giveDesktopBackAfterUnfinishedRun(endpoints, marker, snapshot);
    ASSERT_TRUE(notice.has_value());
    EXPECT_FALSE(notice->contains(juce::String::fromUTF8("恢复完成")));
    EXPECT_TRUE(notice->contains("gone-headset"));
    // One missing device does not keep the others from coming back, nor the marker from being
    // removed.
    EXPECT_TRUE(endpoints.find("speakers")->active);
    EXPECT_FALSE(marker.exists());
}
