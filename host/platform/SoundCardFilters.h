#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sonaro
{

/** One real sound card as the engine sees it: a playback ("render") or
    recording ("capture") filter. */
struct SoundCardFilter
{
    /** The device's interface path: unique on the machine, stored in the
        settings as the user's choice. */
    std::string path;
    /** The device's hardware id (bus and card identity, "USB\..." for a USB
        card). */
    std::string hardwareId;
    /** The name shown to the user. */
    std::string friendlyName;
    /** The id of the filter's streaming pin in the engine's direction; 0 when
        it has none. */
    std::uint32_t pinId = 0;
    /** For an endpoint of the sound server that is a device of an ALSA card:
        that device's path ("hw:<card>,<device>"); empty otherwise. */
    std::string alsaPath;
};

/** The machine's sound cards, listed by the platform: render filters, then
    capture filters. Strings are cut at 260 characters. */
struct SoundCardFilters
{
    std::vector<SoundCardFilter> render;
    std::vector<SoundCardFilter> capture;

    /** The cards present now (Linux: ALSA cards, then the sound server's
        sinks and sources, monitors excluded). Empty lists when neither can be
        asked. */
    static SoundCardFilters list();

    /** The pin of an ALSA device in one direction. Both directions of a device
        share its path, and the engine's driver configuration keys a card's
        marks by path and pin, so the pins differ: playback even, capture odd. */
    static std::uint32_t alsaPin(int device, bool capture)
    {
        return std::uint32_t(device) * 2u + (capture ? 1u : 0u);
    }
};

} // namespace sonaro
