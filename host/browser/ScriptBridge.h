#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>

/** The program's checks on what pages send over the script bridge: only
    pages of the service's own origin are heard, and downloads come only from
    the service's host. Pure functions, any thread. */
namespace ScriptBridge
{
/** "scheme://host:port" of an http or https address, lower-cased, with the
    scheme's default port filled in; nothing for any other scheme, an address
    with user information ("user@host") or without a host. */
std::optional<juce::String> originOf(const juce::String& address);

/** True when pageAddress has the origin of the service's base address. */
bool isServicePage(const juce::String& pageAddress, const juce::String& baseAddress);

/** The lower-cased host of an http or https address (no port), empty for others. */
juce::String hostOf(const juce::String& address);

/** True when prefix is an http or https address on the host of the service's
    base address (any port). */
bool isServiceAddress(const juce::String& prefix, const juce::String& baseAddress);

/** The kind of a "DownSomething" (1 sound, 2 effect), nothing for any other text. */
std::optional<int> downloadKind(const juce::String& kind);

/** The session cookie out of the cookies of the service's address (name, value
    pairs in the store's order): the one named "beegosessionID" when there is
    one, else the last with a non-empty name and value; nothing when none has. */
std::optional<std::pair<juce::String, juce::String>> sessionCookieOf(const juce::StringArray& pairs);
} // namespace ScriptBridge
