/*
 * Keeps a list of playback and a list of recording endpoints, with the default ID chosen for each
 * pair of flow and role. Lookups by ID go through find or flowOf; setDefault and setEnabled look
 * the ID up first and leave everything as it was when it is unknown.
 */
#include "platform/fakes/MemoryEndpoints.h"

namespace sonaro
{

void MemoryEndpoints::add(EndpointFlow flow, std::string id, std::string friendlyName, bool active)
{
    (flow == EndpointFlow::playback ? playback : recording)
        .push_back({std::move(id), std::move(friendlyName), active});
}

// The pointer goes into one of the vectors, so a later add to that list may invalidate it.
const SystemEndpoint* MemoryEndpoints::find(const std::string& id) const
{
    for (const auto* endpoints : {&playback, &recording})
        for (const auto& endpoint : *endpoints)
            if (endpoint.id == id)
                return &endpoint;
    return nullptr;
}

SystemEndpoint* MemoryEndpoints::findMutable(const std::string& id)
{
    return const_cast<SystemEndpoint*>(find(id));
}

// Playback is searched first, so an ID present in both lists counts as playback.
std::optional<EndpointFlow> MemoryEndpoints::flowOf(const std::string& id) const
{
    for (const auto& endpoint : playback)
        if (endpoint.id == id)
            return EndpointFlow::playback;
    for (const auto& endpoint : recording)
        if (endpoint.id == id)
            return EndpointFlow::recording;
    return std::nullopt;
}

std::vector<SystemEndpoint> MemoryEndpoints::list(EndpointFlow flow)
{
    return flow == EndpointFlow::playback ? playback : recording;
}

std::optional<std::string> MemoryEndpoints::defaultEndpoint(EndpointFlow flow, EndpointRole role)
{
    const auto it = defaults.find({flow, role});
    if (it == defaults.end())
        return std::nullopt;
    return it->second;
}

bool MemoryEndpoints::setDefault(const std::string& id, EndpointRole role)
{
    const auto flow = flowOf(id);
    if (!flow)
        return false;
    // The first choice for a pair creates its entry here. Setting the same ID again still returns
    // true but leaves the count alone.
    auto& current = defaults[{*flow, role}];
    if (current != id)
        ++changes;
    current = id;
    return true;
}

bool MemoryEndpoints::setEnabled(const std::string& id, bool on)
{
    auto* endpoint = findMutable(id);
    if (endpoint == nullptr)
        return false;
    if (endpoint->active != on)
        ++changes;
    endpoint->active = on;
    return true;
}

} // namespace sonaro
