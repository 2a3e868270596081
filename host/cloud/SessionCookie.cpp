/*
 * Keeps one cookie for the whole process; setSessionCookie checks both texts before it takes the
 * lock and replaces the pair, and readers copy the pair out.
 */
#include "cloud/SessionCookie.h"

#include <mutex>

namespace
{
std::mutex& cookieLock()
{
    static std::mutex lock;
    return lock;
}

/** Written and read only under cookieLock(). */
SessionCookie& stored()
{
    static SessionCookie cookie;
    return cookie;
}

bool fits(const juce::String& text)
{
    // The byte count leaves out the terminator, so half of it is the number of UTF-16 units.
    const auto units = juce::CharPointer_UTF16::getBytesRequiredFor(text.getCharPointer()) / 2;
    if (units > std::size_t(SessionCookie::maxChars))
        return false;
    for (auto p = text.getCharPointer(); !p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (c < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}
} // namespace

SessionCookie SessionCookie::get()
{
    std::lock_guard<std::mutex> guard(cookieLock());
    return stored();
}

juce::String SessionCookie::sessionCookieName()
{
    // Copies the cookie anew, so a name and a value from two separate calls may belong to
    // different cookies.
    return get().name;
}

juce::String SessionCookie::sessionCookieValue()
{
    return get().value;
}

bool SessionCookie::setSessionCookie(const juce::String& name, const juce::String& value)
{
    if (!fits(name) || !fits(value))
        return false;
    std::lock_guard<std::mutex> guard(cookieLock());
    stored().name = name;
    stored().value = value;
    return true;
}
