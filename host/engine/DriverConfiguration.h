#pragma once

#include "platform/Registry.h"
#include "platform/SoundCardFilters.h"

#include <string>
#include <vector>

namespace sonaro
{

/** The engine driver's configuration under "Software\Sonaro m" in the user's
    registry: which real playback and recording card it takes and its buffer
    size. Deleted and written whole before every engine start and restart;
    the program never reads it back. Engine thread. */
class DriverConfiguration
{
public:
    static constexpr const char* baseKey = "Software\\Sonaro m";
    /** `Flags` of the chosen card. */
    static constexpr std::uint32_t chosenFlag = 0x80000000u;

    struct Choice
    {
        std::string playPath;   ///< interface path of the chosen playback card; empty for none
        std::string recordPath; ///< and of the recording card
    };

    /** The card to use among filters whose friendly name has no "SNVAD"
        (ignoring case): the one whose path equals preferredPath, else the
        first whose hardware id contains "usb\", else the first whose name
        has none of "line", "spdif", "midi", "mixer", else the first. Its
        index in filters, or -1 when there is none. */
    static int chooseCard(const std::vector<SoundCardFilter>& filters, const std::string& preferredPath);

    /** The path of the card behind a sink or source of the sound server
        (its endpoint ID): the ALSA device it stands for when that is listed,
        else its own "pulse:" entry; empty when filters hold neither or the
        entry is the virtual card's ("SNVAD"). */
    static std::string cardOfEndpoint(const std::vector<SoundCardFilter>& filters, const std::string& endpointId);

    /** Deletes the configuration and writes it for every listed card, the
        chosen ones marked; programPath is the running program's full path,
        bufferPreset the stored `BufferSize`. Failed writes are ignored. */
    static Choice write(Registry& registry, const SoundCardFilters& cards, const std::string& programPath,
                        int bufferPreset, const std::string& preferredPlay, const std::string& preferredRecord);
};

} // namespace sonaro
