/*
 * Switches the system's endpoints over to the virtual card and back, and keeps the earlier
 * defaults in the settings between the two. The operations find the card's endpoints by listing
 * both flows and testing friendly names, so no ids of the card are kept here. saveDefaults has to
 * run before takeOver, which replaces the defaults it reads. The list takeOver returns is the only
 * record of what giveBack must switch on, and the caller holds it.
 */
#include "engine/EndpointSwitch.h"

#include "engine/EndpointNames.h"
#include "settings/XmlText.h"

namespace sonaro
{
namespace
{
struct DefaultKeys
{
    EndpointFlow flow;
    EndpointRole role;
    const IniKey& id;
    const IniKey& name;
};

// A row ties one flow and role to its id and name keys; saveDefaults and restoreDefaults both walk
// this table, so the ids one writes the other reads back.
const DefaultKeys defaultKeys[] = {
    {EndpointFlow::playback, EndpointRole::multimedia, IniKeys::DefaultPlayMultimedia,
     IniKeys::DefaultPlayMultimediaName},
    {EndpointFlow::playback, EndpointRole::communications, IniKeys::DefaultPlayCommunications,
     IniKeys::DefaultPlayCommunicationsName},
    {EndpointFlow::recording, EndpointRole::multimedia, IniKeys::DefaultRecordMultimedia,
     IniKeys::DefaultRecordMultimediaName},
    {EndpointFlow::recording, EndpointRole::communications, IniKeys::DefaultRecordCommunications,
     IniKeys::DefaultRecordCommunicationsName},
};

constexpr EndpointFlow bothFlows[] = {EndpointFlow::playback, EndpointFlow::recording};

/** The system's text as settings text; nothing when it is not valid UTF-8. */
std::optional<juce::String> settingsText(const std::string& text)
{
    return textFromBytes(text.data(), text.size());
}
} // namespace

EndpointSwitch::EndpointSwitch(SystemEndpoints& e, SettingsFile s)
    : endpoints(e), settings(std::move(s))
{
}

bool EndpointSwitch::isVirtualCardInstalled()
{
    for (const auto flow : bothFlows)
    {
        // Starts again for each flow: a card with only a playback endpoint answers false.
        bool found = false;
        for (const auto& endpoint : endpoints.list(flow))
            found = found || EndpointNames::isVirtualCard(endpoint.friendlyName);
        if (!found)
            return false;
    }
    return true;
}

void EndpointSwitch::hideVirtualCard()
{
    for (const auto flow : bothFlows)
        for (const auto& endpoint : endpoints.list(flow))
            if (EndpointNames::isVirtualCard(endpoint.friendlyName))
                endpoints.setEnabled(endpoint.id, false);
}

void EndpointSwitch::showVirtualCard()
{
    for (const auto flow : bothFlows)
        for (const auto& endpoint : endpoints.list(flow))
            if (EndpointNames::isMainEndpoint(endpoint.friendlyName))
                endpoints.setEnabled(endpoint.id, true);
}

std::vector<std::string> EndpointSwitch::takeOver()
{
    std::vector<std::string> hidden;
    for (const auto flow : bothFlows)
        for (const auto& endpoint : endpoints.list(flow))
        {
            // An endpoint that was already off stays out of the hidden list, so giveBack does not
            // switch on what was off before the start.
            if (!endpoint.active)
                continue;
            // The listen-only name counts only for playback; a recording endpoint with it is
            // treated like the others.
            const bool listenOnly = flow == EndpointFlow::playback && EndpointNames::isListenOnly(endpoint.friendlyName);
            if (EndpointNames::isMainEndpoint(endpoint.friendlyName) && !listenOnly)
            {
                endpoints.setDefault(endpoint.id, EndpointRole::multimedia);
                endpoints.setDefault(endpoint.id, EndpointRole::communications);
            }
            else if (!listenOnly)
            {
                // The card's own active MIDI or digital endpoints land here too, so giveBack
                // switches them on and hideVirtualCard has to follow it.
                hidden.push_back(endpoint.id);
                endpoints.setEnabled(endpoint.id, false);
            }
        }
    return hidden;
}

void EndpointSwitch::giveBack(const std::vector<std::string>& hidden)
{
    for (const auto& id : hidden)
        endpoints.setEnabled(id, true);
}

void EndpointSwitch::saveDefaults()
{
    std::vector<SystemEndpoint> known;
    for (const auto flow : bothFlows)
        for (auto& endpoint : endpoints.list(flow))
            known.push_back(std::move(endpoint));
    for (const auto& keys : defaultKeys)
    {
        const auto id = endpoints.defaultEndpoint(keys.flow, keys.role);
        const auto idText = id ? settingsText(*id) : std::nullopt;
        // No default, or an id that is not valid UTF-8, leaves both keys with their earlier
        // values.
        if (!idText || idText->isEmpty())
            continue;
        settings.setString(keys.id, *idText);
        for (const auto& endpoint : known)
            if (endpoint.id == *id)
                if (const auto name = settingsText(endpoint.friendlyName))
                    settings.setString(keys.name, *name);
    }
}

void EndpointSwitch::restoreDefaults()
{
    for (const auto& keys : defaultKeys)
    {
        // Read one character past the limit: a longer ID is skipped, never cut
        // to one that may name another endpoint.
        const juce::String id = settings.getString(keys.id, maxIdChars + 2);
        // An id of 512 characters is still used and one of 513 is not.
        if (id.isNotEmpty() && id.length() <= maxIdChars)
            endpoints.setDefault(id.toStdString(), keys.role);
    }
}

} // namespace sonaro
