#pragma once

#include <string_view>

namespace sonaro
{

/** The rules that tell the virtual sound card's endpoints apart by their
    friendly names. Every test ignores case. */
class EndpointNames
{
public:
    /** Part of the name of each of the card's endpoints. */
    static constexpr std::string_view cardName = "Sonaro虚拟设备";
    /** Part of the name of the card's listen-only playback endpoint. */
    static constexpr std::string_view listenOnlyName = "只听不混音设备";

    /** An endpoint of the virtual card. */
    static bool isVirtualCard(std::string_view friendlyName);
    /** The card's listen-only playback endpoint. */
    static bool isListenOnly(std::string_view friendlyName);
    /** Names "midi" or "digital": an endpoint of the card the engine never uses. */
    static bool isSecondary(std::string_view friendlyName);
    /** An endpoint of the card that is not secondary. */
    static bool isMainEndpoint(std::string_view friendlyName);
};

} // namespace sonaro
