#pragma once

#include "platform/SystemEndpoints.h"

#include <map>
#include <utility>

namespace sonaro
{

/** SystemEndpoints in memory, for tests: endpoints are added by the test,
    each role of each direction has its own default, and every change that
    succeeded is counted. Unknown IDs are refused as the system refuses them. */
class MemoryEndpoints final : public SystemEndpoints
{
public:
    void add(EndpointFlow flow, std::string id, std::string friendlyName, bool active = true);

    /** The endpoint with that ID, or null. */
    const SystemEndpoint* find(const std::string& id) const;

    std::vector<SystemEndpoint> list(EndpointFlow flow) override;
    std::optional<std::string> defaultEndpoint(EndpointFlow flow, EndpointRole role) override;
    bool setDefault(const std::string& id, EndpointRole role) override;
    bool setEnabled(const std::string& id, bool on) override;

    /** How many calls of setDefault and setEnabled changed something. */
    int changes = 0;

private:
    std::optional<EndpointFlow> flowOf(const std::string& id) const;
    SystemEndpoint* findMutable(const std::string& id);

    std::vector<SystemEndpoint> playback, recording;
    std::map<std::pair<EndpointFlow, EndpointRole>, std::string> defaults;
};

} // namespace sonaro
