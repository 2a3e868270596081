#pragma once

#include "browser/BrowserWindows.h"
#include "platform/BrowserHelperProcess.h"

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <map>
#include <vector>

/** The program's side of the embedded browser, one per process: the helper
    process with its views, each handler's list of browsers (creation order,
    under the handler's lock) and what the program does with the bridge's
    messages.

    The helper's reading thread is the browser's UI thread: every report of
    the helper is handled there; results reach components only as posted
    MyMessage objects (codes 29 and 31). Public members: any thread. */
class BrowserHost
{
public:
    /** Where the bridge's results go; the program's are the account session's
        saveCredentials and the main window's listener, tests give their own. */
    struct Program
    {
        std::function<void(const juce::String& user, const juce::String& password, bool autoLogin)>
            saveCredentials;
        std::function<bool(juce::Message*)> postToMainWindow;
        std::function<bool(const juce::String& name, const juce::String& value)> setSessionCookie;
    };

    /** baseAddress: the service's (ServiceConfig). The session cookie's domain is
        its host (the service host name of a base address on port 8090; on any
        other port, the host without the port, which a cookie domain must be). */
    BrowserHost(juce::String baseAddress, Program program);
    ~BrowserHost();

    /** Starts the helper (program folder's "cefclient") with its cache folder;
        false when it cannot be started (the pages then stay empty). */
    bool start(const juce::File& helper, const juce::File& cacheFolder);
    bool isRunning() const;
    int helperProcessId() const;

    /** Returns at once; the browser exists once the helper reports it. */
    void createBrowser(unsigned long parentWindow, juce::Rectangle<int> bounds,
                       const juce::String& windowName, const juce::String& address);
    void closeBrowser(const juce::String& windowName);

    bool onlinePagesReady() const;
    void reloadOnlinePages();
    void newsGoBack();
    void newsGoForward();
    void newsReload();
    void setBrowserSessionCookie(const juce::String& name, const juce::String& value);
    void deleteBrowserSession();

    /** The browsers of a handler in creation order (tests, diagnostics). */
    juce::StringArray browsersOf(BrowserWindows::Handler handler) const;

    /** One report of the helper (its reading thread; tests call it directly). */
    void handleHelperLine(const std::vector<std::string>& fields);

    /** Sent to the helper instead of over a channel (tests). */
    std::function<void(const std::vector<std::string>&)> sendForTests;

private:
    struct Browser
    {
        juce::String name;
        bool hasDocument = false;
    };
    struct HandlerList
    {
        juce::CriticalSection lock;
        std::vector<Browser> browsers; ///< guarded by lock
    };

    void send(const std::vector<std::string>& fields);
    void reload(BrowserWindows::Handler handler);
    void loginMessage(const std::vector<std::string>& fields);
    void downloadMessage(const std::vector<std::string>& fields);
    void helperGone();
    juce::String firstNewsBrowser() const;
    HandlerList& listOf(BrowserWindows::Handler handler);
    const HandlerList& listOf(BrowserWindows::Handler handler) const;

    const juce::String base, host;
    const Program program;
    sonaro::BrowserHelperProcess helper;
    HandlerList news, online, dialogs;
    /** Handlers to reload once the cookies visited after a web login came back
        (browser UI thread only). */
    std::vector<BrowserWindows::Handler> reloadAfterCookies;
};
