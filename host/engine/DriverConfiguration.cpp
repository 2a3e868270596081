/*
 * Picks a playback and a recording card and writes the driver's registry keys for the listed
 * cards. write clears the old keys, lets chooseCard pick an index for each direction and has
 * writeCards fill in playback first, then recording. Both directions write under the same device
 * keys when cards share a hardware id, so the second pass must not undo marks of the first.
 * cardOfEndpoint stands apart and only maps a sound server's endpoint to a listed path.
 */
#include "engine/DriverConfiguration.h"

#include "engine/BufferPresets.h"
#include "engine/NameHash.h"

#include <algorithm>
#include <cctype>

namespace sonaro
{
namespace
{
bool containsIgnoringCase(const std::string& text, std::string_view word)
{
    // std::tolower is undefined for negative values other than EOF, so bytes of non-ASCII names go
    // through uint8_t first.
    const auto it = std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        return std::tolower(std::uint8_t(a)) == std::tolower(std::uint8_t(b));
    });
    return it != text.end();
}

constexpr auto view = Registry::View::registry64;

void writeDeviceValues(Registry& registry, const std::string& key, int bufferSize, std::uint32_t flags)
{
    registry.setDword(key, "BufferPosition", 12, view);
    registry.setDword(key, "BufferSize", std::uint32_t(bufferSize), view);
    registry.setDword(key, "Flags", flags, view);
    registry.setDword(key, "KernelBuffers", 2, view);
    registry.setDword(key, "LtcyIn", 0, view);
    registry.setDword(key, "LtcyOut", 0, view);
}

void writeCards(Registry& registry, const std::vector<SoundCardFilter>& filters, int chosen,
                const std::string& appHash, int bufferSize)
{
    const std::string base = DriverConfiguration::baseKey;
    for (std::size_t i = 0; i < filters.size(); ++i)
    {
        const SoundCardFilter& filter = filters[i];
        const std::string device = NameHash::keyName(NameHash::of(filter.hardwareId));
        const std::string face = NameHash::keyName(NameHash::of(filter.path));
        const std::string pin = NameHash::keyName(filter.pinId);
        // The same tree is written twice, under the program's hash and under Defaults: device,
        // then interface path, then pin, so pin 3 gives a last key named 00000003.
        const std::string k1 = base + "\\" + appHash + "\\" + device;
        const std::string k2 = base + "\\Defaults\\" + device;
        const std::string f = k1 + "\\" + face;
        const std::string e = k2 + "\\" + face;

        // Zero is written only where Flags is missing. When speakers are chosen and a microphone
        // with the same hardware id is not, the recording pass finds 0x80000000 here and leaves
        // it.
        for (const auto& key : {k1, k2})
            if (!registry.getDword(key, "Flags", view))
                writeDeviceValues(registry, key, bufferSize, 0);
        for (const auto& key : {f, e})
            if (!registry.getDword(key, "Flags", view))
                registry.setDword(key, "Flags", 0, view);

        if (int(i) == chosen)
        {
            // A chosen card overwrites without asking, since an unchosen card with the same
            // hardware id may already have put 0 there.
            for (const auto& key : {k1, k2})
                writeDeviceValues(registry, key, bufferSize, DriverConfiguration::chosenFlag);
            for (const auto& key : {f, e, f + "\\" + pin, e + "\\" + pin})
                registry.setDword(key, "Flags", DriverConfiguration::chosenFlag, view);
        }
        else
        {
            for (const auto& key : {f + "\\" + pin, e + "\\" + pin})
                registry.setDword(key, "Flags", 0, view);
        }
    }
}
} // namespace

std::string DriverConfiguration::cardOfEndpoint(const std::vector<SoundCardFilter>& filters,
                                               const std::string& endpointId)
{
    if (endpointId.empty())
        return {};
    const std::string serverPath = "pulse:" + endpointId;
    for (const auto& filter : filters)
    {
        if (filter.path != serverPath || containsIgnoringCase(filter.friendlyName, "SNVAD"))
            continue;
        // An entry can name an ALSA device that is not listed, such as "hw:0,3"; the loop then
        // finds nothing and the "pulse:" path is returned.
        if (!filter.alsaPath.empty())
            for (const auto& device : filters)
                if (device.path == filter.alsaPath && !containsIgnoringCase(device.friendlyName, "SNVAD"))
                    return device.path;
        return filter.path;
    }
    return {};
}

int DriverConfiguration::chooseCard(const std::vector<SoundCardFilter>& filters,
                                    const std::string& preferredPath)
{
    // Holds indices into filters, so the answer still fits the caller's list: with the virtual
    // card first and "Line In" second, real is {1} and the result is 1.
    std::vector<int> real;
    for (std::size_t i = 0; i < filters.size(); ++i)
        if (!containsIgnoringCase(filters[i].friendlyName, "SNVAD"))
            real.push_back(int(i));
    if (real.empty())
        return -1;

    for (const int i : real)
        if (filters[std::size_t(i)].path == preferredPath)
            return i;
    for (const int i : real)
        if (containsIgnoringCase(filters[std::size_t(i)].hardwareId, "usb\\"))
            return i;
    for (const int i : real)
    {
        const std::string& name = filters[std::size_t(i)].friendlyName;
        static constexpr std::string_view words[] = {"line", "spdif", "midi", "mixer"};
        if (std::none_of(std::begin(words), std::end(words),
                         [&](std::string_view word) { return containsIgnoringCase(name, word); }))
            return i;
    }
    return real.front();
}

DriverConfiguration::Choice DriverConfiguration::write(Registry& registry, const SoundCardFilters& cards,
                                                       const std::string& programPath, int bufferPreset,
                                                       const std::string& preferredPlay,
                                                       const std::string& preferredRecord)
{
    // Must come before writeCards, which keeps the Flags it finds: a mark left from the last run
    // would otherwise stay on a card no longer chosen.
    registry.deleteKeyTree(baseKey, Registry::View::registry64);
    registry.deleteKeyTree(baseKey, Registry::View::registry32);

    const int play = chooseCard(cards.render, preferredPlay);
    const int record = chooseCard(cards.capture, preferredRecord);
    const std::string appHash = NameHash::keyName(NameHash::of(programPath));
    const int bufferSize = BufferPresets::driverBufferSize(bufferPreset);
    writeCards(registry, cards.render, play, appHash, bufferSize);
    writeCards(registry, cards.capture, record, appHash, bufferSize);

    Choice choice;
    // -1 must not reach the cast, where it would become a huge index; the path stays empty
    // instead.
    if (play >= 0)
        choice.playPath = cards.render[std::size_t(play)].path;
    if (record >= 0)
        choice.recordPath = cards.capture[std::size_t(record)].path;
    return choice;
}

} // namespace sonaro
