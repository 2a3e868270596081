/*
 * Translates between the program's calls and the helper process, which exchange messages as lists
 * of text fields. Public methods build a command and pass it to send(); the helper's reports
 * arrive in handleHelperLine(), which updates the browser lists or hands results to the Program
 * callbacks. The lists follow reports, not requests, so a browser is listed only after "created"
 * and until "closed" or the helper's end. A web login takes a round trip: credentials are saved,
 * cookies are requested, and the pages reload when the cookies arrive.
 */
#include "browser/BrowserHost.h"

#include "browser/ScriptBridge.h"
#include "settings/MyMessage.h"

using BrowserWindows::Handler;

namespace
{
std::string utf8(const juce::String& text)
{
    return text.toStdString();
}

juce::String text(const std::string& bytes)
{
    return juce::String::fromUTF8(bytes.data(), int(bytes.size()));
}
} // namespace

// host is computed from the member base, because the parameter has already been moved from. This
// relies on base being declared before host.
BrowserHost::BrowserHost(juce::String baseAddress, Program programToUse)
    : base(std::move(baseAddress)), host(ScriptBridge::hostOf(base)), program(std::move(programToUse))
{
}

BrowserHost::~BrowserHost()
{
    // Stopped explicitly because members are destroyed in reverse order: the lists would go before
    // the helper, whose callbacks use them.
    helper.stop();
}

bool BrowserHost::start(const juce::File& helperProgram, const juce::File& cacheFolder)
{
    if (!helperProgram.existsAsFile())
        return false;
    // Both callbacks capture this, so the host must stay at its address and outlive the helper's
    // reports.
    return helper.start(utf8(helperProgram.getFullPathName()),
                        {"--cache", utf8(cacheFolder.getFullPathName()), "--base", utf8(base)},
                        [this](const std::vector<std::string>& fields) { handleHelperLine(fields); },
                        [this] { helperGone(); });
}

bool BrowserHost::isRunning() const
{
    return helper.isRunning();
}

int BrowserHost::helperProcessId() const
{
    return helper.processId();
}

void BrowserHost::send(const std::vector<std::string>& fields)
{
    // A test's function replaces the channel entirely; nothing reaches the helper then.
    if (sendForTests)
        sendForTests(fields);
    else
        helper.send(fields);
}

BrowserHost::HandlerList& BrowserHost::listOf(Handler handler)
{
    // Any handler other than news and online shares the dialogs list. The reference is returned
    // unlocked, so callers take the list's lock themselves.
    return handler == Handler::news ? news : handler == Handler::online ? online : dialogs;
}

const BrowserHost::HandlerList& BrowserHost::listOf(Handler handler) const
{
    return handler == Handler::news ? news : handler == Handler::online ? online : dialogs;
}

void BrowserHost::createBrowser(unsigned long parentWindow, juce::Rectangle<int> bounds,
                                const juce::String& windowName, const juce::String& address)
{
    // The helper reads fields by position, with numbers as decimal text. A 300 x 300 dialog page
    // sends x, y, width and height as "0", "30", "300", "270".
    send({"create", utf8(windowName),
          BrowserWindows::handlerName(BrowserWindows::handlerFor(windowName)),
          std::to_string(parentWindow), std::to_string(bounds.getX()), std::to_string(bounds.getY()),
          std::to_string(bounds.getWidth()), std::to_string(bounds.getHeight()), utf8(address)});
}

void BrowserHost::closeBrowser(const juce::String& windowName)
{
    // The list entry stays until the helper answers "closed".
    send({"close", utf8(windowName)});
}

bool BrowserHost::onlinePagesReady() const
{
    const juce::ScopedLock guard(online.lock);
    // One loaded page is not enough: the second may not have been reported yet, and the loop below
    // would then see only the first and answer true too early.
    if (online.browsers.size() < 2)
        return false;
    for (const auto& browser : online.browsers)
        if (!browser.hasDocument)
            return false;
    return true;
}

void BrowserHost::reload(Handler handler)
{
    // Names the handler rather than a browser, so one command covers its pages.
    send({"reload", BrowserWindows::handlerName(handler)});
}

void BrowserHost::reloadOnlinePages()
{
    reload(Handler::online);
}

juce::String BrowserHost::firstNewsBrowser() const
{
    // Copied out: the channel's lock is never taken under a list's lock.
    const juce::ScopedLock guard(news.lock);
    // Entries are in creation order, so the front is the oldest news browser still open. An empty
    // name means there is none, and back and forward then send nothing.
    return news.browsers.empty() ? juce::String() : news.browsers.front().name;
}

void BrowserHost::newsGoBack()
{
    if (const auto name = firstNewsBrowser(); name.isNotEmpty())
        send({"back", utf8(name)});
}

void BrowserHost::newsGoForward()
{
    if (const auto name = firstNewsBrowser(); name.isNotEmpty())
        send({"forward", utf8(name)});
}

void BrowserHost::newsReload()
{
    reload(Handler::news);
}

// Sends the service's host as the cookie's domain. Nothing reloads here; the online pages reload
// when the helper confirms the change.
void BrowserHost::setBrowserSessionCookie(const juce::String& name, const juce::String& value)
{
    // The helper replaces any cookie of that name and answers "cookie-set".
    send({"set-cookie", utf8(name), utf8(value), utf8(host)});
}

void BrowserHost::deleteBrowserSession()
{
    send({"delete-cookie", "beegosessionID"});
}

juce::StringArray BrowserHost::browsersOf(Handler handler) const
{
    const auto& list = listOf(handler);
    const juce::ScopedLock guard(list.lock);
    juce::StringArray names;
    for (const auto& browser : list.browsers)
        names.add(browser.name);
    return names;
}

// The first field names the report, and the field count is checked before any other field is read.
// Unknown reports and those with an unexpected count are ignored.
void BrowserHost::handleHelperLine(const std::vector<std::string>& fields)
{
    if (fields.empty())
        return;
    const auto& what = fields[0];
    if (what == "created" && fields.size() >= 2)
    {
        const auto name = text(fields[1]);
        auto& list = listOf(BrowserWindows::handlerFor(name));
        const juce::ScopedLock guard(list.lock);
        // The page counts as not loaded until a "document" report with the same name arrives.
        list.browsers.push_back({name, false});
    }
    else if (what == "document" && fields.size() == 2)
    {
        const auto name = text(fields[1]);
        auto& list = listOf(BrowserWindows::handlerFor(name));
        const juce::ScopedLock guard(list.lock);
        for (auto& browser : list.browsers)
            if (browser.name == name)
                browser.hasDocument = true;
    }
    else if (what == "closed" && fields.size() == 2)
    {
        const auto name = text(fields[1]);
        auto& list = listOf(BrowserWindows::handlerFor(name));
        const juce::ScopedLock guard(list.lock);
        // Removes every entry with this name; an unknown name changes nothing.
        std::erase_if(list.browsers, [&](const Browser& b) { return b.name == name; });
    }
    else if (what == "login_msg" && fields.size() == 7)
    {
        loginMessage(fields);
    }
    else if (what == "DownSomething" && fields.size() == 7)
    {
        downloadMessage(fields);
    }
    else if (what == "cookies")
    {
        juce::StringArray pairs;
        // Starts at 1 because field 0 is the report's own name.
        for (std::size_t i = 1; i < fields.size(); ++i)
            pairs.add(text(fields[i]));
        // If the session cookie is not among the pairs, the program is not told, but the waiting
        // handlers below still reload.
        if (const auto cookie = ScriptBridge::sessionCookieOf(pairs);
            cookie && program.setSessionCookie)
            program.setSessionCookie(cookie->first, cookie->second);
        // The exchange empties the waiting list as it is read, so a later "cookies" report does
        // not repeat these reloads. It comes after the cookie has been handed over, so the program
        // has the new session first.
        for (const auto handler : std::exchange(reloadAfterCookies, {}))
            reload(handler);
    }
    else if ((what == "cookie-set" && fields.size() == 2 && fields[1] == "1")
             || what == "cookie-deleted")
    {
        // A "cookie-set" answer with anything but "1" does not get here, so a cookie that was not
        // set causes no reload.
        reloadOnlinePages();
    }
}

void BrowserHost::loginMessage(const std::vector<std::string>& fields)
{
    // fields: message, view, handler, page address, user name, password, automatic login
    const auto viewName = text(fields[1]);
    // The page address decides whether the message counts: one from a page outside the service is
    // dropped before any credentials are saved.
    if (!ScriptBridge::isServicePage(text(fields[3]), base))
        return;
    // Only the exact text "on" enables automatic login; any other value means off.
    if (program.saveCredentials)
        program.saveCredentials(text(fields[4]), text(fields[5]), fields[6] == "on");
    // The session cookie is copied out of the store, then the handler's pages reload.
    reloadAfterCookies.push_back(BrowserWindows::handlerFor(viewName));
    // Sent after the handler has been queued, so the "cookies" answer finds it waiting.
    send({"visit-cookies"});
}

void BrowserHost::downloadMessage(const std::vector<std::string>& fields)
{
    // fields: message, view, handler, page address, kind, item name, address prefix
    if (!ScriptBridge::isServicePage(text(fields[3]), base))
        return;
    const auto kind = ScriptBridge::downloadKind(text(fields[4]));
    const auto prefix = text(fields[6]);
    // All conditions are tested before the message object is created, so a rejected request
    // allocates nothing.
    if (!kind || !ScriptBridge::isServiceAddress(prefix, base) || !program.postToMainWindow)
        return;
    program.postToMainWindow(new MyMessage(31, *kind, text(fields[5]), prefix));
}

void BrowserHost::helperGone()
{
    // The views went with the helper: nothing is ready, nothing to reload.
    for (auto* list : {&news, &online, &dialogs})
    {
        // Each list is locked on its own, never two at once. With its list empty,
        // onlinePagesReady() answers false again.
        const juce::ScopedLock guard(list->lock);
        list->browsers.clear();
    }
}
