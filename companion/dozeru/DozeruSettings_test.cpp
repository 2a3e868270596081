/*
 * Checks that DozeruSettings::read finds again what DriverConfiguration::write stored. The tests
 * write a configuration for a made-up list of cards into a MemoryRegistry, then read its snapshot
 * back with the same or a changed list. Writer and reader have to derive the same key names for
 * this to work, so a change to the key scheme on one side shows up here.
 */
#include "DozeruSettings.h"

#include "engine/DriverConfiguration.h"
#include "platform/fakes/MemoryRegistry.h"

#include <gtest/gtest.h>

namespace
{
using namespace sonaro;
using dozeru::DozeruSettings;

SoundCardFilters machine()
{
    SoundCardFilters cards;
    // A card's playback and recording share its hardware id.
    cards.render = {{"pulse:pch.out", "ALSA\\snd_hda\\PCH", "Speakers", 0, {}},
                    {"pulse:usb.out", "USB\\VID_0D8C&PID_0014", "USB Headset", 0, {}},
                    {"pulse:sonaro_vad", "PULSE\\sonaro_vad", "Sonaro虚拟设备 SNVAD", 0, {}}};
    // MissingConfigurationOrCardsGiveNothing removes the last entry and expects it to be the USB
    // headset, so the order matters.
    cards.capture = {{"pulse:pch.in", "ALSA\\snd_hda\\PCH", "Internal Mic", 0, {}},
                     {"pulse:usb.in", "USB\\VID_0D8C&PID_0014", "USB Headset", 0, {}}};
    return cards;
}

struct Case
{
    const char* what;
    std::string preferredPlay, preferredRecord;
    int preset;
    std::string readerProgram; // the program the driver runs in
    std::string play, record;  // expected paths, empty: no settings
    int bufferSize;
};

TEST(DozeruSettings, FindsTheCardsTheEngineMarked)
{
    // Presets 1 to 4 are expected to give 240, 480, 960 and 1920 samples, so the cases cover every
    // size that sanitiseBufferSize accepts. The second case has empty preferences and expects the
    // USB card, not the first in the list.
    const Case cases[] = {
        {"the stored cards", "pulse:pch.out", "pulse:pch.in", 1, "/opt/sonaro/sonaro", "pulse:pch.out", "pulse:pch.in", 240},
        {"the USB card by default", "", "", 4, "/opt/sonaro/sonaro", "pulse:usb.out", "pulse:usb.in", 1920},
        {"mixed cards", "pulse:pch.out", "pulse:usb.in", 2, "/opt/sonaro/sonaro", "pulse:pch.out", "pulse:usb.in", 480},
        // Another program finds the same cards under "Defaults".
        {"another program", "pulse:pch.out", "pulse:pch.in", 3, "/usr/bin/other", "pulse:pch.out", "pulse:pch.in", 960},
    };
    for (const Case& c : cases)
    {
        MemoryRegistry registry;
        // The configuration is written for /opt/sonaro/sonaro in each case; only the reader's
        // program varies, which sends the last case to "Defaults".
        DriverConfiguration::write(registry, machine(), "/opt/sonaro/sonaro", c.preset, c.preferredPlay,
                                   c.preferredRecord);
        std::string error;
        const auto settings = DozeruSettings::read(registry.snapshot(), machine(), c.readerProgram, error);
        ASSERT_TRUE(settings.has_value()) << c.what << ": " << error;
        EXPECT_EQ(settings->playback.path, c.play) << c.what;
        EXPECT_EQ(settings->recording.path, c.record) << c.what;
        EXPECT_EQ(settings->bufferSize, c.bufferSize) << c.what;
    }
}

TEST(DozeruSettings, PlaybackAndRecordingOnTwoAlsaCardsKeepTheirMarks)
{
    // Each ALSA card lists both directions under one path.
    const auto pin = &SoundCardFilters::alsaPin;
    // Hardware id and path are equal for both directions of a card here, so only the pin key tells
    // its playback mark from its recording mark.
    SoundCardFilters cards;
    cards.render = {{"hw:0,0", "ALSA\\snd_hda\\PCH", "HDA Intel PCH", pin(0, false), {}},
                    {"hw:1,0", "USB\\VID_0D8C&PID_0014", "USB Audio", pin(0, false), {}}};
    cards.capture = {{"hw:0,0", "ALSA\\snd_hda\\PCH", "HDA Intel PCH", pin(0, true), {}},
                     {"hw:1,0", "USB\\VID_0D8C&PID_0014", "USB Audio", pin(0, true), {}}};
    // Each crossing marks the second card for one direction, so a lookup that simply took the
    // first entry would fail both times.
    for (const auto& [play, record] : {std::pair{"hw:0,0", "hw:1,0"}, std::pair{"hw:1,0", "hw:0,0"}})
    {
        MemoryRegistry registry;
        DriverConfiguration::write(registry, cards, "/opt/sonaro/sonaro", 3, play, record);
        std::string error;
        const auto settings = DozeruSettings::read(registry.snapshot(), cards, "/opt/sonaro/sonaro", error);
        ASSERT_TRUE(settings.has_value()) << play << " " << record << ": " << error;
        EXPECT_EQ(settings->playback.path, play);
        EXPECT_EQ(settings->recording.path, record);
    }
}

TEST(DozeruSettings, MissingConfigurationOrCardsGiveNothing)
{
    std::string error;
    EXPECT_FALSE(DozeruSettings::read({}, machine(), "/opt/sonaro/sonaro", error).has_value());
    EXPECT_NE(error.find("no configuration"), std::string::npos);

    // The marked recording card has gone since the configuration was written.
    MemoryRegistry registry;
    DriverConfiguration::write(registry, machine(), "/opt/sonaro/sonaro", 3, "pulse:pch.out", "pulse:usb.in");
    auto now = machine();
    now.capture.pop_back();
    // Cleared so that the message of the first read cannot satisfy the last check.
    error.clear();
    EXPECT_FALSE(DozeruSettings::read(registry.snapshot(), now, "/opt/sonaro/sonaro", error).has_value());
    EXPECT_FALSE(error.empty());
}

TEST(DozeruSettings, UnknownBufferSizesGiveTheDefault)
{
    // A missing BufferSize arrives here as 0; 256 and 959 lie near accepted sizes without matching
    // one, as nothing is rounded.
    for (const std::uint32_t size : {0u, 1u, 256u, 959u, 0xFFFFFFFFu})
        EXPECT_EQ(DozeruSettings::sanitiseBufferSize(size), 960) << size;
}
} // namespace
