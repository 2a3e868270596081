#pragma once

#include <juce_core/juce_core.h>

/** The session cookie every service request sends: its name (after a login
    "beegosessionID") and value, each at most 255 UTF-16 characters. Both
    start empty; the login paths set them, logging out does not clear them.

    Process-wide under one lock: the login thread and the browser's cookie
    callbacks write, every request thread reads; a reader takes a copy of
    name and value together (get). Any thread. */
class SessionCookie
{
public:
    static constexpr int maxChars = 255;

    juce::String name;
    juce::String value;

    /** Name and value as they are now, copied under the lock. */
    static SessionCookie get();

    static juce::String sessionCookieName();
    static juce::String sessionCookieValue();

    /** Sets both under the lock. Refuses (false, old cookie kept) a name or
        value longer than maxChars UTF-16 characters or holding control
        characters, which would not fit the cookie's buffers or would break
        the request's header line. */
    static bool setSessionCookie(const juce::String& name, const juce::String& value);
};
