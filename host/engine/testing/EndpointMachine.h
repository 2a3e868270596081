#pragma once

#include "platform/fakes/MemoryEndpoints.h"

#include <map>
#include <string>

namespace sonaro::testing
{

/** A machine with real cards and the virtual card, the engine off (the virtual
    card switched off), speakers and the first microphone the defaults. */
inline void addMachine(MemoryEndpoints& endpoints)
{
    using F = EndpointFlow;
    endpoints.add(F::playback, "speakers", "Speakers (Realtek High Definition Audio)");
    endpoints.add(F::playback, "hdmi", "HDMI Output");
    endpoints.add(F::playback, "card", "Sonaro虚拟设备 (SNVAD)", false);
    endpoints.add(F::playback, "listen", "只听不混音设备 (Sonaro虚拟设备)", false);
    endpoints.add(F::playback, "card-digital", "SONARO虚拟设备 Digital Output", false);
    endpoints.add(F::playback, "unplugged", "Headphones", false);
    endpoints.add(F::recording, "mic", "Microphone (Realtek)");
    endpoints.add(F::recording, "usb-mic", "USB Microphone");
    endpoints.add(F::recording, "card-mic", "Sonaro虚拟设备 麦克风 (SNVAD)", false);
    endpoints.add(F::recording, "card-midi", "sonaro虚拟设备 MIDI In", false);
    for (const auto role : {EndpointRole::multimedia, EndpointRole::communications})
    {
        endpoints.setDefault("speakers", role);
        endpoints.setDefault("mic", role);
    }
    endpoints.changes = 0;
}

/** Everything the system shows: each endpoint's state and each default. */
inline std::map<std::string, std::string> stateOf(MemoryEndpoints& endpoints)
{
    std::map<std::string, std::string> state;
    for (const auto flow : {EndpointFlow::playback, EndpointFlow::recording})
    {
        for (const auto& endpoint : endpoints.list(flow))
            state[endpoint.id] = endpoint.active ? "on" : "off";
        for (const auto role : {EndpointRole::multimedia, EndpointRole::communications})
            state["default " + std::to_string(int(flow)) + "/" + std::to_string(int(role))] =
                endpoints.defaultEndpoint(flow, role).value_or("(none)");
    }
    return state;
}

} // namespace sonaro::testing
