/*
 * Holds the process's single BrowserHost and offers free functions that forward to it. Ownership
 * and visibility are separate: host owns the object, while running is the pointer the forwarding
 * functions read through browserHost(). Initialising publishes that pointer only after the
 * helper's start has been attempted, and shutting down withdraws it before the object is freed.
 * Calls made outside that span are dropped, not queued.
 */
#include "browser/BrowserEngine.h"

#include "cloud/AccountSession.h"
#include "cloud/BrowserSession.h"
#include "cloud/ServiceConfig.h"
#include "cloud/SessionCookie.h"
#include "platform/EmbeddedWindows.h"
#include "platform/ProgramFolder.h"
#include "settings/MainWindowListener.h"

#include <atomic>
#include <memory>

namespace
{
std::unique_ptr<BrowserHost> host;       // made and freed on the message thread
// Owns nothing. A unique_ptr must not be read on one thread while another changes it, so readers
// get this atomic copy.
std::atomic<BrowserHost*> running{nullptr}; // what the other threads see

juce::File programFile(const char* suffix)
{
    return juce::File(juce::String::fromUTF8(sonaro::ProgramFolder::pathFor(suffix).c_str()));
}
} // namespace

void initialiseBrowserEngine()
{
    // A repeated call keeps the existing host, together with the base address it was made with.
    if (host != nullptr)
        return;
    const auto& config = ServiceConfig::get();
    BrowserHost::Program program;
    // Wrapped in a lambda because AccountSession takes the posting function as a fourth argument,
    // which the host's callback does not have.
    program.saveCredentials = [](const juce::String& user, const juce::String& password, bool autoLogin) {
        AccountSession::saveCredentials(user, password, autoLogin, &sonaro::MainWindowListener::post);
    };
    program.postToMainWindow = &sonaro::MainWindowListener::post;
    program.setSessionCookie = &SessionCookie::setSessionCookie;
    host = std::make_unique<BrowserHost>(config.serviceBaseAddress(), std::move(program));
    // The result is not used: the host is published even if the helper did not start.
    host->start(programFile("/cefclient"), programFile("/cef_cache_"));
    running = host.get();

    // Both callbacks look the host up on each call instead of capturing it, so they do nothing
    // once running is cleared.
    BrowserSession::install({[](const juce::String& name, const juce::String& value) {
                                 if (auto* h = browserHost())
                                     h->setBrowserSessionCookie(name, value);
                             },
                             [] {
                                 if (auto* h = browserHost())
                                     h->deleteBrowserSession();
                             }});
}

void shutdownBrowserEngine()
{
    // The order matters: first the session loses its cookie operations, then other callers lose
    // the pointer, and only then is the host destroyed, which stops the helper.
    BrowserSession::install({});
    running = nullptr;
    host.reset();
}

BrowserHost* browserHost()
{
    return running.load();
}

void releaseBrowserWindows(unsigned long mainWindow)
{
    for (const char* name : {BrowserWindows::downloadSound, BrowserWindows::news,
                             BrowserWindows::downloadEffect})
    {
        const auto window = sonaro::EmbeddedWindows::findChild(mainWindow, name);
        sonaro::EmbeddedWindows::release(window);
        // A page is closed only if its window was found in the main window, and only after it has
        // been released from there.
        if (auto* h = browserHost(); h != nullptr && window != 0)
            h->closeBrowser(name);
    }
}

void createBrowser(unsigned long parentWindow, juce::Rectangle<int> bounds,
                   const juce::String& windowName, const juce::String& address)
{
    if (auto* h = browserHost())
        h->createBrowser(parentWindow, bounds, windowName, address);
}

bool onlinePagesReady()
{
    // Without a host the answer is false, the same as for pages still loading.
    auto* h = browserHost();
    return h != nullptr && h->onlinePagesReady();
}

void reloadOnlinePages()
{
    if (auto* h = browserHost())
        h->reloadOnlinePages();
}

void newsGoBack()
{
    if (auto* h = browserHost())
        h->newsGoBack();
}

void newsGoForward()
{
    if (auto* h = browserHost())
        h->newsGoForward();
}

void newsReload()
{
    if (auto* h = browserHost())
        h->newsReload();
}
