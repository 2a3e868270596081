#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>

/** The service addresses the program reads once at start from its service
    configuration (loadServiceConfiguration) and never changes afterwards:

    - serviceBaseAddress(): the text of HttpPath ("http://" + host + ":8090");
      every service path is appended to it;
    - serviceHostName(): the base address without a leading "http://" and a
      trailing ":8090" (each removed only when present), the session cookie's
      domain in the browser's cookie store;
    - forumAddress(): the text of BbsPath, the forum page.

    Written once on the main thread before any other thread exists (install),
    read-only afterwards, so readers need no lock. The UTF-16 forms are
    NUL-terminated for the browser calls and live as long as the values. */
class ServiceConfig
{
public:
    /** The process-wide values; empty until a configuration was loaded. */
    static const ServiceConfig& get();

    /** Makes config the process-wide values (main thread, before other threads). */
    static void install(ServiceConfig config);

    /** The values of a configuration document: its root's first HttpPath and
        first BbsPath children (their whole text); nothing when the text has
        no root element or lacks either. */
    static std::optional<ServiceConfig> fromDocument(const juce::String& xmlText);

    ServiceConfig() = default;
    ServiceConfig(juce::String baseAddress, juce::String forumAddress);

    const juce::String& serviceBaseAddress() const { return base; }
    const juce::String& serviceHostName() const { return host; }
    const juce::String& forumAddress() const { return forum; }

    const char16_t* serviceBaseAddressUtf16() const { return base16.c_str(); }
    const char16_t* serviceHostNameUtf16() const { return host16.c_str(); }
    const char16_t* forumAddressUtf16() const { return forum16.c_str(); }

private:
    juce::String base, host, forum;
    std::u16string base16, host16, forum16;
};
