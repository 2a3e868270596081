#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sonaro
{

/** Which way an endpoint carries sound. */
enum class EndpointFlow
{
    playback,
    recording
};

/** The roles a default endpoint is chosen for (the values are the system's own). */
enum class EndpointRole
{
    multimedia = 1,
    communications = 2
};

/** One playback or recording endpoint of the system. */
struct SystemEndpoint
{
    /** Stable on the machine: what settings and the restore file hold. */
    std::string id;
    /** The name shown to the user (UTF-8). */
    std::string friendlyName;
    /** False when switched off. */
    bool active = true;

    friend bool operator==(const SystemEndpoint&, const SystemEndpoint&) = default;
};

/** The system's audio endpoints, their defaults and whether they are switched
    on: what the engine rearranges while it runs and puts back afterwards.

    Every call asks the system afresh and answers at once when the system is not
    there (empty list, nothing, false): nothing is cached, and a call that fails
    leaves the system as it was.

    Linux backend: the sound server's sinks and sources (PulseAudio, or PipeWire
    through its PulseAudio interface), monitors and sinks or sources marked
    with the property "sonaro.endpoint" = "no" excluded. The ID is the sink's
    or source's name, the friendly name its description. Both roles are the
    server's one default sink (playback) or source (recording). Switched off:
    an endpoint of a sound card with an "off" profile takes the card to that
    profile (the card's sinks and sources leave the server, so the engine may
    open the card directly); any other endpoint is muted and the programs'
    streams on it are moved to the default (never suspended: the server
    suspends and resumes idle devices by itself, so SUSPENDED says nothing
    about on or off). Each call has a deadline
    of a few seconds, so a server that stops answering cannot hang the caller.

    Any thread; one object is used by one thread at a time. */
class SystemEndpoints
{
public:
    virtual ~SystemEndpoints() = default;

    /** The backend of this platform. */
    static std::unique_ptr<SystemEndpoints> create();

    /** The endpoints of one direction the system can name now, switched on or
        off, in the system's order. */
    virtual std::vector<SystemEndpoint> list(EndpointFlow flow) = 0;

    /** The ID of the default endpoint of that direction and role; nothing when
        there is none (or the system cannot be asked). */
    virtual std::optional<std::string> defaultEndpoint(EndpointFlow flow, EndpointRole role) = 0;

    /** Makes the endpoint the default of its direction for role; false when
        it is unknown or the system refused. */
    virtual bool setDefault(const std::string& id, EndpointRole role) = 0;

    /** Switches the endpoint on or off; false when it is unknown or the system
        refused. */
    virtual bool setEnabled(const std::string& id, bool on) = 0;
};

} // namespace sonaro
