#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sonaro
{

/** A sound card of the sound server with its profiles: which of the card's
    sinks and sources exist ("off": none). */
struct ServerCard
{
    struct Profile
    {
        std::string name;
        std::uint32_t priority = 0;
        bool available = true;
    };

    static constexpr const char* offProfile = "off";

    std::string name;
    std::string activeProfile;
    std::vector<Profile> profiles;
    std::uint32_t index = 0;

    /** The card has an "off" profile. */
    bool canSwitchOff() const;
    bool isOff() const { return activeProfile == offProfile; }

    /** The profile the server itself would choose: the available one of
        highest priority other than "off"; "" when there is none. */
    std::string bestProfile() const;

    /** The switched-off card an endpoint that is no longer listed belonged to:
        the card whose name after its first dot begins the endpoint's name after
        its first dot, followed by a dot ("alsa_card.pci-0000_00_1f.3" for
        "alsa_output.pci-0000_00_1f.3.analog-stereo"), the longest such; null
        when there is none. */
    static const ServerCard* offCardOf(const std::vector<ServerCard>& cards,
                                       const std::string& endpointId);
};

} // namespace sonaro
