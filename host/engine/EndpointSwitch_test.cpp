/*
 * Runs the endpoint switch against in-memory endpoints and a settings file in a temporary folder.
 * The fixture's start() and stop() replay the step order EngineController uses, so whole-machine
 * states can be compared before and after. The ids that takeOver() returns tie the two halves
 * together: giveBack() needs them to know what to switch on again, while the defaults travel
 * through the settings file. The other tests look at single steps, such as finding the card, the
 * listen-only endpoint, and saved ids that must not be applied.
 */
#include "engine/EndpointSwitch.h"

#include "engine/testing/EndpointMachine.h"

#include <gtest/gtest.h>

using namespace sonaro;
using sonaro::testing::addMachine;
using sonaro::testing::stateOf;

namespace
{
class EndpointSwitchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        addMachine(endpoints);
        ASSERT_TRUE(settings.createFolder());
    }
    void TearDown() override { folder.deleteRecursively(); }

    /** Start's endpoint steps, in order. */
    std::vector<std::string> start()
    {
        change.hideVirtualCard();
        // Has to run before the card becomes the default: saved later, the keys would name the
        // card, and a restore would bring it back instead of the desktop's endpoints.
        change.saveDefaults();
        change.showVirtualCard();
        return change.takeOver();
    }
    /** Stop's endpoint steps, in order. */
    void stop(const std::vector<std::string>& hidden)
    {
        // The endpoints go back on first, so that the defaults restored next name endpoints that
        // are active again. The card is hidden last, once it is no longer the default.
        change.giveBack(hidden);
        change.restoreDefaults();
        change.hideVirtualCard();
    }

    MemoryEndpoints endpoints;
    // createTempFile() only picks an unused name and creates nothing on disk, which is why SetUp()
    // has to make the settings folder.
    juce::File folder = juce::File::createTempFile("endpoints");
    SettingsFile settings{folder.getChildFile("setting/set.ini").getFullPathName()};
    // Declared last because it is built from endpoints and settings, and members are constructed
    // in declaration order.
    EndpointSwitch change{endpoints, settings};
};
} // namespace

TEST_F(EndpointSwitchTest, StartMakesTheCardTheDefaultAndLeavesOnlyItAndTheListenOnlyEndpointOn)
{
    const auto hidden = start();

    // The default entries are keyed flow/role: flow 0 is playback and flow 1 is recording.
    // Comparing the whole map also catches an endpoint that changed without being expected to.
    const std::map<std::string, std::string> running{
        {"speakers", "off"}, {"hdmi", "off"}, {"card", "on"}, {"listen", "on"},
        {"card-digital", "off"}, {"unplugged", "off"}, {"mic", "off"}, {"usb-mic", "off"},
        {"card-mic", "on"}, {"card-midi", "off"},
        {"default 0/1", "card"}, {"default 0/2", "card"}, {"default 1/1", "card-mic"},
        {"default 1/2", "card-mic"}};
    EXPECT_EQ(stateOf(endpoints), running);
    // Only what was on before, both microphones among them.
    EXPECT_EQ(hidden, (std::vector<std::string>{"speakers", "hdmi", "mic", "usb-mic"}));
}

TEST_F(EndpointSwitchTest, StopGivesTheMachineBackAsItWas)
{
    const auto before = stateOf(endpoints);
    stop(start());
    EXPECT_EQ(stateOf(endpoints), before);
}

TEST_F(EndpointSwitchTest, SecondaryEndpointOfTheCardIsTakenAndGivenBackThenHidden)
{
    change.showVirtualCard();
    // The card's secondary endpoint is off in an ordinary run, so it is switched on by hand to
    // give takeOver() something to hide.
    endpoints.setEnabled("card-digital", true);
    const auto hidden = change.takeOver();
    EXPECT_FALSE(endpoints.find("card-digital")->active);
    EXPECT_NE(std::find(hidden.begin(), hidden.end(), "card-digital"), hidden.end());
    change.giveBack(hidden);
    EXPECT_TRUE(endpoints.find("card-digital")->active);
    // Hiding covers the card's secondary endpoint too, although giveBack() has just switched it
    // on.
    change.hideVirtualCard();
    EXPECT_FALSE(endpoints.find("card-digital")->active);
}

TEST_F(EndpointSwitchTest, ListenOnlyEndpointIsNeverDefaultNorSwitchedOff)
{
    change.showVirtualCard();
    endpoints.setEnabled("listen", true);
    // Listed after the main endpoint, it would be the default if it counted as main.
    const auto hidden = change.takeOver();
    EXPECT_TRUE(endpoints.find("listen")->active);
    EXPECT_EQ(std::find(hidden.begin(), hidden.end(), "listen"), hidden.end());
    EXPECT_EQ(endpoints.defaultEndpoint(EndpointFlow::playback, EndpointRole::multimedia), "card");
}

TEST_F(EndpointSwitchTest, VirtualCardIsInstalledWithAPlaybackAndARecordingEndpointOnOrOff)
{
    EXPECT_TRUE(change.isVirtualCardInstalled()); // all of its endpoints are off

    // One flow is not enough: the microphone here does not carry the card's name, so the recording
    // half is missing.
    MemoryEndpoints playbackOnly;
    playbackOnly.add(EndpointFlow::playback, "card", "Sonaro虚拟设备");
    playbackOnly.add(EndpointFlow::recording, "mic", "Microphone");
    EXPECT_FALSE(EndpointSwitch(playbackOnly, settings).isVirtualCardInstalled());

    MemoryEndpoints none;
    EXPECT_FALSE(EndpointSwitch(none, settings).isVirtualCardInstalled());
}

TEST_F(EndpointSwitchTest, SaveDefaultsWritesTheEightKeys)
{
    // Two flows times two roles, with an id and a display name for each, make eight keys. The four
    // ids and two of the names are compared.
    change.saveDefaults();
    EXPECT_EQ(settings.getString(IniKeys::DefaultPlayMultimedia), "speakers");
    EXPECT_EQ(settings.getString(IniKeys::DefaultPlayCommunications), "speakers");
    EXPECT_EQ(settings.getString(IniKeys::DefaultRecordMultimedia), "mic");
    EXPECT_EQ(settings.getString(IniKeys::DefaultRecordCommunications), "mic");
    EXPECT_EQ(settings.getString(IniKeys::DefaultPlayMultimediaName),
              "Speakers (Realtek High Definition Audio)");
    EXPECT_EQ(settings.getString(IniKeys::DefaultRecordCommunicationsName), "Microphone (Realtek)");
}

TEST_F(EndpointSwitchTest, RoleWithoutDefaultLeavesItsKeysAlone)
{
    MemoryEndpoints noRecordingDefault;
    noRecordingDefault.add(EndpointFlow::playback, "speakers", "Speakers");
    noRecordingDefault.setDefault("speakers", EndpointRole::multimedia);
    // Stored beforehand so that a key left alone can be told from one overwritten with an empty
    // string.
    settings.setString(IniKeys::DefaultRecordMultimedia, "earlier-mic");
    EndpointSwitch(noRecordingDefault, settings).saveDefaults();
    EXPECT_EQ(settings.getString(IniKeys::DefaultPlayMultimedia), "speakers");
    EXPECT_EQ(settings.getString(IniKeys::DefaultPlayCommunications), "");
    EXPECT_EQ(settings.getString(IniKeys::DefaultRecordMultimedia), "earlier-mic");
}

TEST_F(EndpointSwitchTest, RestoreDefaultsSkipsEmptyUnknownAndOverlongIds)
{
    // An endpoint whose ID is what a 600-character key would be cut to by a
    // 512-character read: cutting must not make the key name it.
    const std::string id511(511, 'a');
    const std::string id512(512, 'b');
    endpoints.add(EndpointFlow::playback, id511, "Long one");
    endpoints.add(EndpointFlow::recording, id512, "Longest allowed");
    // Set to zero after the additions, so that the counter shows only what restoreDefaults() does.
    endpoints.changes = 0;

    settings.setString(IniKeys::DefaultPlayMultimedia, juce::String(std::string(600, 'a')));
    settings.setString(IniKeys::DefaultPlayCommunications, "no-such-endpoint");
    settings.setString(IniKeys::DefaultRecordMultimedia, "");
    settings.setString(IniKeys::DefaultRecordCommunications, juce::String(id512));
    change.restoreDefaults();

    // Of the four keys, the 600-character, the unknown and the empty one are skipped. Only the
    // 512-character id is applied, which makes one change, and the other roles keep the machine's
    // defaults.
    EXPECT_EQ(endpoints.changes, 1);
    EXPECT_EQ(endpoints.defaultEndpoint(EndpointFlow::playback, EndpointRole::multimedia), "speakers");
    EXPECT_EQ(endpoints.defaultEndpoint(EndpointFlow::playback, EndpointRole::communications), "speakers");
    EXPECT_EQ(endpoints.defaultEndpoint(EndpointFlow::recording, EndpointRole::multimedia), "mic");
    EXPECT_EQ(endpoints.defaultEndpoint(EndpointFlow::recording, EndpointRole::communications), id512);
}
