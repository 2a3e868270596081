#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** What the account session asks of the embedded browser's cookie store,
    which the browser installs once at start (before the login thread runs):

    - setBrowserSessionCookie(name, value): place the session cookie for the
      service (domain = service host name, path "/", HTTP-only, no expiry)
      and, once placed, reload the online pages;
    - deleteBrowserSession(): remove the "beegosessionID" cookie of the
      service and reload the online pages.

    Until installed, both do nothing (no browser: no cookie store). Any thread. */
class BrowserSession
{
public:
    struct Hooks
    {
        std::function<void(const juce::String& name, const juce::String& value)> setCookie;
        std::function<void()> deleteSession;
    };

    static void install(Hooks hooks);
    static void setBrowserSessionCookie(const juce::String& name, const juce::String& value);
    static void deleteBrowserSession();

private:
    static juce::CriticalSection lock;
    static Hooks hooks; ///< guarded by lock
};
