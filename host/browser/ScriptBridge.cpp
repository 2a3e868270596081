#include "browser/ScriptBridge.h"

namespace ScriptBridge
{
std::optional<juce::String> originOf(const juce::String& address)
{
    const auto schemeEnd = address.indexOf("://");
    if (schemeEnd <= 0)
        return std::nullopt;
    const auto scheme = address.substring(0, schemeEnd).toLowerCase();
    if (scheme != "http" && scheme != "https")
        return std::nullopt;
    auto authority = address.substring(schemeEnd + 3);
    const auto authorityEnd = authority.indexOfAnyOf("/?#\\");
    if (authorityEnd >= 0)
        authority = authority.substring(0, authorityEnd);
    if (authority.isEmpty() || authority.containsChar('@'))
        return std::nullopt;
    juce::String host = authority.toLowerCase(), port = scheme == "http" ? "80" : "443";
    const auto colon = authority.lastIndexOfChar(':');
    if (colon >= 0 && !authority.endsWithChar(']'))
    {
        host = authority.substring(0, colon).toLowerCase();
        port = authority.substring(colon + 1);
        if (port.isEmpty() || !port.containsOnly("0123456789") || port.length() > 5)
            return std::nullopt;
        port = juce::String(port.getIntValue());
    }
    if (host.isEmpty())
        return std::nullopt;
    return scheme + "://" + host + ":" + port;
}

bool isServicePage(const juce::String& pageAddress, const juce::String& baseAddress)
{
    const auto page = originOf(pageAddress);
    const auto base = originOf(baseAddress);
    return page && base && *page == *base;
}

juce::String hostOf(const juce::String& address)
{
    const auto origin = originOf(address);
    if (!origin)
        return {};
    return origin->fromFirstOccurrenceOf("://", false, false).upToLastOccurrenceOf(":", false, false);
}

bool isServiceAddress(const juce::String& prefix, const juce::String& baseAddress)
{
    const auto host = hostOf(prefix);
    return host.isNotEmpty() && host == hostOf(baseAddress);
}

std::optional<int> downloadKind(const juce::String& kind)
{
    if (kind == "1")
        return 1;
    if (kind == "2")
        return 2;
    return std::nullopt;
}

std::optional<std::pair<juce::String, juce::String>> sessionCookieOf(const juce::StringArray& pairs)
{
    std::optional<std::pair<juce::String, juce::String>> chosen;
    for (int i = 0; i + 1 < pairs.size(); i += 2)
    {
        if (pairs[i].isEmpty() || pairs[i + 1].isEmpty())
            continue;
        if (chosen && chosen->first == "beegosessionID")
            continue;
        chosen = std::make_pair(pairs[i], pairs[i + 1]);
    }
    return chosen;
}
} // namespace ScriptBridge
