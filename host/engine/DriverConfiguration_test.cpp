#include "engine/DriverConfiguration.h"

#include "engine/NameHash.h"
#include "platform/fakes/MemoryRegistry.h"

#include <gtest/gtest.h>

namespace
{
using namespace sonaro;

SoundCardFilter card(std::string path, std::string hardwareId, std::string name, std::uint32_t pin = 0)
{
    return {std::move(path), std::move(hardwareId), std::move(name), pin, {}};
}

TEST(DriverConfiguration, ChoosesTheCardInTheDesignedOrder)
{
    const auto line = card("p-line", "PCI\\1", "Line In");
    const auto spdif = card("p-spdif", "PCI\\2", "SPDIF Out");
    const auto speakers = card("p-speakers", "PCI\\3", "Speakers");
    const auto usb = card("p-usb", "usb\\VID_1&PID_2", "Headset");
    const auto virtualCard = card("p-snvad", "usb\\VID_9", "Sonaro虚拟设备 (snvad)");
    struct Case
    {
        std::vector<SoundCardFilter> filters;
        std::string preferred;
        int expected;
    };
    const Case cases[] = {
        {{line, speakers, usb}, "p-speakers", 1}, // the stored card
        {{line, speakers, usb}, "p-gone", 2},     // stored card gone: the first USB card
        {{line, spdif, speakers}, "", 2},         // no USB: the first without the four words
        {{line, spdif}, "", 0},                   // all have them: the first
        {{virtualCard, line}, "p-snvad", 1},      // the virtual card is never chosen
        {{virtualCard}, "", -1},
        {{}, "", -1},
        {{card("a", "x", "MIXER"), card("b", "USB\\x", "MIDI")}, "", 1},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(DriverConfiguration::chooseCard(cases[i].filters, cases[i].preferred), cases[i].expected) << i;
}

class DriverConfigurationWrite : public testing::Test
{
protected:
    DriverConfigurationWrite()
    {
        // One card with a playback and a recording filter under one hardware
        // id, a second playback card and the virtual card.
        cards.render = {card("hw:0,0", "PCI\\VEN_8086", "Speakers", 3), card("hw:1,0", "USB\\VID_1", "Headset", 1),
                        card("pulse:snvad", "SNVAD\\1", "Sonaro虚拟设备 SNVAD")};
        cards.capture = {card("hw:0,0c", "PCI\\VEN_8086", "Microphone", 5)};
    }

    std::string key(const std::string& app, const SoundCardFilter& f)
    {
        return std::string("Software\\Sonaro m\\") + app + "\\" + NameHash::keyName(NameHash::of(f.hardwareId));
    }

    MemoryRegistry registry;
    SoundCardFilters cards;
    const std::string program = "/opt/sonaro/sonaro";
    const std::string app = NameHash::keyName(NameHash::of("/opt/sonaro/sonaro"));
};

TEST(DriverConfiguration, FindsTheCardBehindASoundServerEndpoint)
{
    auto alsaSink = card("pulse:alsa_output.usb-Headset-00.analog-stereo", "USB\\VID_1&PID_2", "Headset");
    alsaSink.alsaPath = "hw:2,0";
    auto hdmiSink = card("pulse:alsa_output.pci-0000_00_1f.3.hdmi-stereo", "PULSE\\hdmi", "HDMI");
    hdmiSink.alsaPath = "hw:0,3"; // a device the ALSA listing does not show
    auto virtualSink = card("pulse:sonaro_vad", "PULSE\\sonaro_vad", "Sonaro虚拟设备 (SNVAD)");
    const std::vector<SoundCardFilter> filters = {
        card("hw:0,0", "ALSA\\HDA\\PCH", "HDA Intel PCH"),
        card("hw:2,0", "USB\\VID_1&PID_2", "Headset"),
        alsaSink,
        hdmiSink,
        card("pulse:e2e_headphones", "PULSE\\e2e_headphones", "Headphones"),
        virtualSink,
    };
    const struct
    {
        std::string endpoint, expected;
    } cases[] = {
        {"alsa_output.usb-Headset-00.analog-stereo", "hw:2,0"}, // the card itself, which the engine opens
        {"alsa_output.pci-0000_00_1f.3.hdmi-stereo", "pulse:alsa_output.pci-0000_00_1f.3.hdmi-stereo"},
        {"e2e_headphones", "pulse:e2e_headphones"}, // no ALSA card behind it
        {"sonaro_vad", ""},                         // the virtual card is no real card
        {"gone", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DriverConfiguration::cardOfEndpoint(filters, c.endpoint), c.expected) << c.endpoint;
}

TEST_F(DriverConfigurationWrite, MarksTheChosenCardsAndWritesEveryListedCard)
{
    registry.setDword("Software\\Sonaro m\\stale", "Flags", 1);
    const auto choice = DriverConfiguration::write(registry, cards, program, 4, "hw:0,0", "");
    EXPECT_EQ(choice.playPath, "hw:0,0");
    EXPECT_EQ(choice.recordPath, "hw:0,0c");
    EXPECT_FALSE(registry.keyExists("Software\\Sonaro m\\stale"));

    const auto& speakers = cards.render[0];
    for (const std::string& root : {app, std::string("Defaults")})
    {
        const std::string k = key(root, speakers);
        EXPECT_EQ(registry.getDword(k, "Flags"), 0x80000000u) << root;
        EXPECT_EQ(registry.getDword(k, "BufferSize"), 1920u) << root; // "阿拉斯加"
        EXPECT_EQ(registry.getDword(k, "BufferPosition"), 12u);
        EXPECT_EQ(registry.getDword(k, "KernelBuffers"), 2u);
        EXPECT_EQ(registry.getDword(k, "LtcyIn"), 0u);
        EXPECT_EQ(registry.getDword(k, "LtcyOut"), 0u);
        const std::string f = k + "\\" + NameHash::keyName(NameHash::of(speakers.path));
        EXPECT_EQ(registry.getDword(f, "Flags"), 0x80000000u);
        EXPECT_EQ(registry.getDword(f + "\\00000003", "Flags"), 0x80000000u);

        // The other playback card: written, not marked.
        const auto& headset = cards.render[1];
        const std::string h = key(root, headset);
        EXPECT_EQ(registry.getDword(h, "Flags"), 0u);
        EXPECT_EQ(registry.getDword(h, "BufferSize"), 1920u);
        const std::string hf = h + "\\" + NameHash::keyName(NameHash::of(headset.path));
        EXPECT_EQ(registry.getDword(hf, "Flags"), 0u);
        EXPECT_EQ(registry.getDword(hf + "\\00000001", "Flags"), 0u);

        // The virtual card is listed too.
        EXPECT_EQ(registry.getDword(key(root, cards.render[2]), "Flags"), 0u);

        // The recording filter shares the speakers' hardware id: its own mark
        // keeps the device's, and its interface and pin are marked.
        const auto& microphone = cards.capture[0];
        const std::string mf = k + "\\" + NameHash::keyName(NameHash::of(microphone.path));
        EXPECT_EQ(registry.getDword(mf, "Flags"), 0x80000000u);
        EXPECT_EQ(registry.getDword(mf + "\\00000005", "Flags"), 0x80000000u);
    }
}

TEST_F(DriverConfigurationWrite, UnmarkedDirectionDoesNotResetTheOtherDirectionsMark)
{
    // The headset is chosen for playback; the microphone (same hardware id as
    // the speakers) is chosen for recording; the speakers' device key carries
    // the recording mark, and the playback written before it does not undo it.
    cards.render[1].hardwareId = "USB\\VID_1";
    DriverConfiguration::write(registry, cards, program, 2, "", "");
    EXPECT_EQ(registry.getDword(key(app, cards.render[1]), "Flags"), 0x80000000u);
    EXPECT_EQ(registry.getDword(key(app, cards.render[0]), "Flags"), 0x80000000u);
    EXPECT_EQ(registry.getDword(key(app, cards.render[0]), "BufferSize"), 480u);
    const std::string speakersFace =
        key(app, cards.render[0]) + "\\" + NameHash::keyName(NameHash::of(cards.render[0].path));
    EXPECT_EQ(registry.getDword(speakersFace, "Flags"), 0u);
    EXPECT_EQ(registry.getDword(speakersFace + "\\00000003", "Flags"), 0u);
}

TEST_F(DriverConfigurationWrite, NoRealCardsGiveEmptyChoices)
{
    SoundCardFilters none;
    none.render = {cards.render[2]};
    const auto choice = DriverConfiguration::write(registry, none, program, 3, "", "");
    EXPECT_TRUE(choice.playPath.empty());
    EXPECT_TRUE(choice.recordPath.empty());
    EXPECT_EQ(registry.getDword(key(app, none.render[0]), "BufferSize"), 960u);
}

} // namespace
