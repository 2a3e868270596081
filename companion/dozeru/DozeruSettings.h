#pragma once

#include "common/RegistryHive.h"
#include "platform/SoundCardFilters.h"

#include <optional>
#include <string>

namespace dozeru
{

/** What the engine wrote for the driver under "Software\Sonaro m": the
    playback and the recording card it marked and the buffer size. The keys
    are named by hashes of the running program's path and of each card's
    hardware id, interface path and pin; the driver lists the cards the same
    way the program does and looks each one up. The program's own key comes
    first, "Defaults" after it. */
struct DozeruSettings
{
    sonaro::SoundCardFilter playback;
    sonaro::SoundCardFilter recording;
    int bufferSize = 0;

    /** The marked cards among cards; nothing, with the reason in error, when
        the configuration is missing or marks no card of a direction. */
    static std::optional<DozeruSettings> read(const Tessera::Platform::RegistryHive& hive,
                                              const sonaro::SoundCardFilters& cards,
                                              const std::string& programPath, std::string& error);

    /** Buffer sizes the driver accepts; others give the default 960. */
    static int sanitiseBufferSize(std::uint32_t samples);
};

} // namespace dozeru
