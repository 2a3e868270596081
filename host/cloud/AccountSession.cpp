#include "cloud/AccountSession.h"

#include "cloud/BrowserSession.h"
#include "cloud/ServiceRequest.h"
#include "cloud/SessionCookie.h"
#include "platform/DataPath.h"
#include "platform/ProgramFolder.h"
#include "settings/MyMessage.h"

namespace AccountSession
{
namespace
{
const char* const cookieName = "beegosessionID";
constexpr int sessionIdLength = 32;

void announceLogin(const PostToMainWindow& post)
{
    if (post)
        post(new MyMessage(29, 1));
}
} // namespace

juce::File cacheFile()
{
    return juce::File(sonaro::ProgramFolder::pathFor(sonaro::DataPath::credentialCache));
}

std::optional<juce::String> sessionIdFromHeaders(const juce::StringPairArray& headers)
{
    const juce::String key = juce::String(cookieName) + "=";
    for (int i = 0; i < headers.size(); ++i)
    {
        if (!headers.getAllKeys()[i].contains("Set-Cookie"))
            continue;
        const auto& value = headers.getAllValues()[i];
        const int at = value.indexOf(key);
        if (at >= 0)
            return value.substring(at + key.length(), at + key.length() + sessionIdLength);
    }
    return std::nullopt;
}

bool autoLogin(const CredentialCache& cache, const juce::File& file, const PostToMainWindow& post)
{
    const auto credentials = cache.read(file);
    if (!credentials || credentials->autoLogin != "1")
        return false;

    ServiceRequest request;
    request.path = "/login";
    request.parameters = {{"email", credentials->userName}, {"password", credentials->password}};
    const auto response = sendServiceRequest(request);
    if (!response.succeeded() || !response.bodyText().contains("\"code\":0"))
        return false;

    announceLogin(post);
    const auto id = sessionIdFromHeaders(response.headers);
    if (!id || !SessionCookie::setSessionCookie(cookieName, *id))
        return false;
    BrowserSession::setBrowserSessionCookie(cookieName, *id);
    return true;
}

bool autoLogin(const PostToMainWindow& post)
{
    return autoLogin(CredentialCache::forCurrentUser(), cacheFile(), post);
}

void saveCredentials(const CredentialCache& cache, const juce::File& file,
                     const juce::String& userName, const juce::String& password, bool autoLogin,
                     const PostToMainWindow& post)
{
    cache.write(file, userName, password, autoLogin);
    announceLogin(post);
}

void saveCredentials(const juce::String& userName, const juce::String& password, bool autoLogin,
                     const PostToMainWindow& post)
{
    saveCredentials(CredentialCache::forCurrentUser(), cacheFile(), userName, password, autoLogin,
                    post);
}
} // namespace AccountSession
