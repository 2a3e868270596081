#pragma once

#include "platform/SystemEndpoints.h"
#include "settings/SettingsFile.h"

#include <string>
#include <vector>

namespace sonaro
{

/** The endpoint operations the engine's Start and Stop are built from: the
    virtual card made the system's default and every other endpoint switched
    off while the engine runs, and everything put back afterwards.

        Start:  hideVirtualCard(); saveDefaults(); showVirtualCard(); hidden = takeOver();
        Stop:   giveBack(hidden); restoreDefaults(); hideVirtualCard();

    A call the system refuses is skipped without a message and the sequence goes
    on with the next endpoint. Used by one thread at a time (the engine thread). */
class EndpointSwitch
{
public:
    /** The longest endpoint ID the default-device keys may hold. */
    static constexpr int maxIdChars = 512;

    EndpointSwitch(SystemEndpoints& endpoints, SettingsFile settings);

    /** At least one playback and one recording endpoint of the virtual card,
        switched on or off. */
    bool isVirtualCardInstalled();
    /** Switches off every endpoint of the virtual card. */
    void hideVirtualCard();
    /** Switches on every main endpoint of the virtual card. */
    void showVirtualCard();
    /** Makes the card's main endpoints (the listen-only one aside) the
        defaults for both roles and switches off every other active endpoint
        but the listen-only one; answers the IDs switched off (the hidden list). */
    std::vector<std::string> takeOver();
    /** Switches every endpoint of the hidden list on again. */
    void giveBack(const std::vector<std::string>& hidden);

    /** Writes the default-device keys from the current defaults; a role
        without a default leaves its keys as they are. */
    void saveDefaults();
    /** Makes the endpoint of each default-device ID key the default for its
        role. Empty, unknown and over-long IDs are skipped. */
    void restoreDefaults();

private:
    SystemEndpoints& endpoints;
    SettingsFile settings;
};

} // namespace sonaro
