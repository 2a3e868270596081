/*
 * Passes cookie requests from any thread to the installed hooks. Each request copies its hook
 * under the lock and calls the copy after the lock is released, so a slow hook does not hold up
 * other threads.
 */
#include "cloud/BrowserSession.h"

juce::CriticalSection BrowserSession::lock;
BrowserSession::Hooks BrowserSession::hooks;

void BrowserSession::install(Hooks newHooks)
{
    const juce::ScopedLock guard(lock);
    hooks = std::move(newHooks);
}

void BrowserSession::setBrowserSessionCookie(const juce::String& name, const juce::String& value)
{
    std::function<void(const juce::String&, const juce::String&)> call;
    {
        const juce::ScopedLock guard(lock);
        call = hooks.setCookie;
    }
    // Empty until a hook is installed; calling an empty std::function would throw.
    if (call)
        call(name, value);
}

void BrowserSession::deleteBrowserSession()
{
    std::function<void()> call;
    {
        const juce::ScopedLock guard(lock);
        call = hooks.deleteSession;
    }
    if (call)
        call();
}
