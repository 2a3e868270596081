/*
 * Finds the playback and recording card that the stored configuration marks. read tries the
 * running program's key and then "Defaults"; for each of them marked walks the cards present now
 * and looks up their hashed keys instead of enumerating the registry. A mark for a card that is
 * not in the list is therefore not found.
 */
#include "DozeruSettings.h"

#include "engine/NameHash.h"

#include <vector>

namespace dozeru
{
namespace
{
using Tessera::Platform::RegistryHive;
using Tessera::Platform::RegistryKey;

constexpr std::uint32_t markedFlag = 0x80000000u;

std::optional<std::uint32_t> dword(const RegistryKey* key, const char* name)
{
    // A null key counts as a missing value, so marked can pass on a failed lookup unchecked.
    if (key == nullptr)
        return std::nullopt;
    const auto* value = key->value(name);
    return value != nullptr ? value->asDword() : std::nullopt;
}

/** The marked card of one direction below the owner key (the program's hash
    or "Defaults"), with its device key's buffer size. */
const sonaro::SoundCardFilter* marked(const RegistryKey& owner, const std::vector<sonaro::SoundCardFilter>& filters,
                                      std::uint32_t& bufferSize)
{
    using sonaro::NameHash::keyName;
    using sonaro::NameHash::of;
    for (const auto& filter : filters)
    {
        const RegistryKey* device = owner.subkey(keyName(of(filter.hardwareId)));
        if (device == nullptr)
            continue;
        const RegistryKey* face = device->subkey(keyName(of(filter.path)));
        const RegistryKey* pin = face != nullptr ? face->subkey(keyName(filter.pinId)) : nullptr;
        if (dword(pin, "Flags") == markedFlag)
        {
            // The size is stored per device, not per pin, so a playback and a recording side with
            // one hardware id share it.
            bufferSize = dword(device, "BufferSize").value_or(0);
            return &filter;
        }
    }
    return nullptr;
}
} // namespace

int DozeruSettings::sanitiseBufferSize(std::uint32_t samples)
{
    for (const std::uint32_t size : {240u, 480u, 960u, 1920u})
        if (samples == size)
            return int(size);
    return 960;
}

std::optional<DozeruSettings> DozeruSettings::read(const RegistryHive& hive, const sonaro::SoundCardFilters& cards,
                                                   const std::string& programPath, std::string& error)
{
    const RegistryKey* base = hive.find("Software\\Sonaro m");
    if (base == nullptr)
    {
        error = "no configuration under Software\\Sonaro m";
        return std::nullopt;
    }
    std::vector<const RegistryKey*> owners;
    if (const auto* own = base->subkey(sonaro::NameHash::keyName(sonaro::NameHash::of(programPath))))
        owners.push_back(own);
    if (const auto* defaults = base->subkey("Defaults"))
        owners.push_back(defaults);

    for (const RegistryKey* owner : owners)
    {
        std::uint32_t playSize = 0, recordSize = 0;
        const auto* play = marked(*owner, cards.render, playSize);
        const auto* record = marked(*owner, cards.capture, recordSize);
        // Both cards have to come from the same owner; a program key with only one mark is passed
        // over for "Defaults".
        if (play == nullptr || record == nullptr)
            continue;
        DozeruSettings settings;
        settings.playback = *play;
        settings.recording = *record;
        // The playback size wins unless it is 0 or missing: 0 and 480 give 480, while 256 and 480
        // give 960, as 256 is not an accepted size.
        settings.bufferSize = sanitiseBufferSize(playSize != 0 ? playSize : recordSize);
        return settings;
    }
    error = "the configuration marks no present playback and recording card";
    return std::nullopt;
}

} // namespace dozeru
