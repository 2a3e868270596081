#pragma once

#include "cloud/CredentialCache.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <optional>

/** The program's side of the account: the automatic login at start and the
    saving of a web login's credentials.

    Both announce a login by posting MyMessage code 29 with value 1 through
    postToMainWindow, which posts to the main window's listener and answers
    false (the message deleted) when there is no main window. */
namespace AccountSession
{
using PostToMainWindow = std::function<bool(juce::Message*)>;

/** The automatic login (login thread): reads the cache; with its flag "1",
    sends "/login" with "email" and "password"; with status 200 and a body
    holding "code":0, announces the login; with a "beegosessionID" among the
    answer's cookies, sets the session cookie (SessionCookie and the browser's
    store) and answers true. Anything else: false, and for a refused or
    failed login nothing is announced. */
bool autoLogin(const CredentialCache& cache, const juce::File& cacheFile,
               const PostToMainWindow& postToMainWindow);
/** The same with the user's cache beside the program ("/sound_cache.data"). */
bool autoLogin(const PostToMainWindow& postToMainWindow);

/** A login reported by the web login page (browser's thread): writes the
    cache (failures are ignored) and announces the login. */
void saveCredentials(const CredentialCache& cache, const juce::File& cacheFile,
                     const juce::String& userName, const juce::String& password, bool autoLogin,
                     const PostToMainWindow& postToMainWindow);
void saveCredentials(const juce::String& userName, const juce::String& password, bool autoLogin,
                     const PostToMainWindow& postToMainWindow);

/** The session id after the first "beegosessionID=" in a header whose name
    contains "Set-Cookie" (exact case): the 32 characters that follow, fewer
    when the value ends earlier. Several Set-Cookie lines of one answer come
    joined by commas. */
std::optional<juce::String> sessionIdFromHeaders(const juce::StringPairArray& headers);

juce::File cacheFile();
} // namespace AccountSession
