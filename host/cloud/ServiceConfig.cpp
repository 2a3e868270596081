/*
 * Turns the two addresses of a configuration document into one process-wide value. fromDocument
 * parses the text, the constructor derives the host name and the UTF-16 copies, and install
 * overwrites the object that get hands out by reference.
 */
#include "cloud/ServiceConfig.h"

#include "settings/XmlText.h"

namespace
{
std::u16string utf16(const juce::String& s)
{
    std::u16string out;
    for (auto p = s.getCharPointer(); !p.isEmpty();)
    {
        const juce::juce_wchar c = p.getAndAdvance();
        if (c >= 0x10000)
        {
            // A character above 0xFFFF becomes a surrogate pair: 0x1F600 gives 0xD83D and 0xDE00.
            out += char16_t(0xD800 + ((c - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
        else
            out += char16_t(c);
    }
    return out;
}

ServiceConfig& current()
{
    static ServiceConfig config;
    return config;
}
} // namespace

ServiceConfig::ServiceConfig(juce::String baseAddress, juce::String forumAddress)
    : base(std::move(baseAddress)), forum(std::move(forumAddress))
{
    host = base;
    if (host.startsWith("http://"))
        host = host.substring(7);
    if (host.endsWith(":8090"))
        host = host.dropLastCharacters(5);
    base16 = utf16(base);
    host16 = utf16(host);
    forum16 = utf16(forum);
}

const ServiceConfig& ServiceConfig::get()
{
    return current();
}

void ServiceConfig::install(ServiceConfig config)
{
    // Assigns into the same object: references from get see the new values, but UTF-16 pointers
    // fetched earlier may dangle.
    current() = std::move(config);
}

std::optional<ServiceConfig> ServiceConfig::fromDocument(const juce::String& xmlText)
{
    const auto root = sonaro::parseXml(xmlText);
    if (root == nullptr)
        return std::nullopt;
    const auto* httpPath = root->getChildByName("HttpPath");
    const auto* bbsPath = root->getChildByName("BbsPath");
    if (httpPath == nullptr || bbsPath == nullptr)
        return std::nullopt;
    return ServiceConfig(httpPath->getAllSubText(), bbsPath->getAllSubText());
}
