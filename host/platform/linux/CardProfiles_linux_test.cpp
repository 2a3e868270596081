/*
 * Checks how ServerCard picks its best profile and finds the switched-off card behind an endpoint
 * name, using hand-made cards and no sound server.
 */
#include "platform/linux/CardProfiles_linux.h"

#include <gtest/gtest.h>

using sonaro::ServerCard;

namespace
{
// The highest priority, 9000, sits on an unavailable profile, so a choice by priority alone would
// show up as wrong.
ServerCard card(std::string name, std::string active)
{
    return {std::move(name),
            std::move(active),
            {{"output:analog-stereo+input:analog-stereo", 6565, true},
             {"output:hdmi-stereo", 5900, true},
             {"output:analog-surround-51", 9000, false},
             {"off", 0, true}},
            0};
}
} // namespace

TEST(ServerCard, SwitchedOffCardIsFoundFromItsEndpointsName)
{
    // The second card's name is the start of the first's, and comes later: the shorter match must
    // not replace the longer one.
    const std::vector<ServerCard> cards{
        card("alsa_card.pci-0000_00_1f.3", "off"), card("alsa_card.pci-0000_00_1f", "off"),
        card("alsa_card.usb-Generic_USB_Audio-00", "output:analog-stereo"),
        card("bluez_card.00_1B_66_AA_BB_CC", "off")};
    struct Case
    {
        const char* endpoint;
        const char* card; // nullptr: none
    };
    // For "1f.30", the card ending in "1f.3" fails as "0" follows it, while the one ending in "1f"
    // matches as a dot follows. The endpoint that ends right after "1f" has no dot there and finds
    // nothing.
    const Case cases[] = {
        {"alsa_output.pci-0000_00_1f.3.analog-stereo", "alsa_card.pci-0000_00_1f.3"},
        {"alsa_input.pci-0000_00_1f.3.analog-stereo", "alsa_card.pci-0000_00_1f.3"},
        {"alsa_output.pci-0000_00_1f.hdmi-stereo", "alsa_card.pci-0000_00_1f"},
        {"bluez_sink.00_1B_66_AA_BB_CC.a2dp_sink", "bluez_card.00_1B_66_AA_BB_CC"},
        // A card that is on is not a switched-off card's.
        {"alsa_output.usb-Generic_USB_Audio-00.analog-stereo", nullptr},
        // The card's name must end where a dot follows in the endpoint's.
        {"alsa_output.pci-0000_00_1f.30.analog-stereo", "alsa_card.pci-0000_00_1f"},
        {"alsa_output.pci-0000_00_1f", nullptr},
        {"null_sink", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases)
    {
        // Names the endpoint in a failure message, as the cases share the same checks.
        SCOPED_TRACE(c.endpoint);
        const ServerCard* found = ServerCard::offCardOf(cards, c.endpoint);
        if (c.card == nullptr)
            EXPECT_EQ(found, nullptr);
        else
        {
            // Ends the test on null, before the next line reads through the pointer.
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->name, c.card);
        }
    }
}

TEST(ServerCard, BestProfileIsTheAvailableOneOfHighestPriorityButOff)
{
    // 9000 is unavailable and "off" is excluded, so 6565 wins over 5900.
    EXPECT_EQ(card("c", "off").bestProfile(), "output:analog-stereo+input:analog-stereo");
    EXPECT_TRUE(card("c", "off").canSwitchOff());

    // The one profile besides "off" is unavailable, which leaves nothing to choose.
    const ServerCard onlyOff{"c", "off", {{"off", 0, true}, {"output:hdmi-stereo", 10, false}}, 0};
    EXPECT_EQ(onlyOff.bestProfile(), "");
    const ServerCard noOff{"c", "a", {{"a", 1, true}}, 0};
    EXPECT_FALSE(noOff.canSwitchOff());
}
