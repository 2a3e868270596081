/*
 * Carries out command lines on the open browsers and the cookie store, and sends the answers
 * through one callback. Browser commands act on the view map before handle returns. Cookie
 * commands are asynchronous: withCookies asks for the base address's cookies, and cookiesListed
 * later runs the job's continuation from the main loop, so their answers come after handle has
 * returned. An unknown command is dropped without an answer.
 */
#include "HelperBrowsers.h"

#include <cstdlib>
#include <functional>

// One cookie request under way. It travels as the user pointer of a C callback, which takes it
// back into a unique_ptr and so frees it.
struct HelperBrowsers::CookieJob
{
    HelperBrowsers* owner;
    // Gets a list that cookiesListed frees as soon as this returns, so copy whatever must last.
    // Empty for an add, where cookieAdded uses only owner.
    std::function<void(GList* cookies)> then;
};

namespace
{
// The whole text must be a decimal number: 12 passes, 12px stops at the p and fails, and so does
// empty text.
bool toInt(const std::string& text, long& value)
{
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && end != nullptr && *end == '\0';
}
} // namespace

HelperBrowsers::HelperBrowsers(const std::string& cacheFolder, std::string baseAddress,
                               BrowserView::Report sendTo)
    : base(std::move(baseAddress)), send(std::move(sendTo))
{
    g_mkdir_with_parents(cacheFolder.c_str(), 0700);
    data = webkit_website_data_manager_new("base-data-directory", cacheFolder.c_str(),
                                           "base-cache-directory", cacheFolder.c_str(), nullptr);
    context = webkit_web_context_new_with_website_data_manager(data);
    const gchar* const languages[] = {"zh-CN", nullptr};
    webkit_web_context_set_preferred_languages(context, languages);
    cookies = webkit_website_data_manager_get_cookie_manager(data);
    gchar* cookieFile = g_build_filename(cacheFolder.c_str(), "cookies.sqlite", nullptr);
    // Without this the cookies would live in memory only and be lost at exit.
    webkit_cookie_manager_set_persistent_storage(cookies, cookieFile,
                                                 WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    g_free(cookieFile);
}

HelperBrowsers::~HelperBrowsers()
{
    // The views were created with the context, so they go before it is released.
    views.clear();
    g_object_unref(context);
    g_object_unref(data);
}

void HelperBrowsers::handle(const std::vector<std::string>& command)
{
    if (command.empty())
        return;
    const auto& what = command[0];
    const auto view = [&](std::size_t index) -> BrowserView* {
        if (command.size() <= index)
            return nullptr;
        // find, not [], which would insert an empty entry that reload would then dereference.
        const auto found = views.find(command[index]);
        return found == views.end() ? nullptr : found->second.get();
    };

    if (what == "create" && command.size() == 9)
    {
        BrowserView::Setup setup;
        long parent = 0, x = 0, y = 0, w = 0, h = 0;
        // One bad number drops the whole command. x and y may be negative and a size may be zero,
        // but parent must be above zero.
        if (!toInt(command[3], parent) || !toInt(command[4], x) || !toInt(command[5], y)
            || !toInt(command[6], w) || !toInt(command[7], h) || parent <= 0 || w < 0 || h < 0)
            return;
        setup.name = command[1];
        setup.handler = command[2];
        setup.parentWindow = (unsigned long) parent;
        setup.x = int(x);
        setup.y = int(y);
        setup.width = int(w);
        setup.height = int(h);
        setup.address = command[8];
        // A name in use by an open browser: the old one goes first.
        views.erase(setup.name);
        views[setup.name] = std::make_unique<BrowserView>(context, setup, send);
    }
    else if (what == "reload" && command.size() == 2)
    {
        for (auto& [name, browser] : views)
            if (browser->handler() == command[1])
                browser->reloadBypassingCache();
    }
    else if (what == "back")
    {
        if (auto* browser = view(1))
            browser->goBack();
    }
    else if (what == "forward")
    {
        if (auto* browser = view(1))
            browser->goForward();
    }
    else if (what == "close")
    {
        // The entry stays in views until the name is created again or the destructor runs.
        if (auto* browser = view(1))
            browser->close();
    }
    else if (what == "set-cookie" && command.size() == 4)
    {
        // Copied, since the continuation runs later, when command may be gone.
        const auto name = command[1], value = command[2], domain = command[3];
        // Every listed cookie of this name goes first, whatever its domain or path: the store
        // would keep one with another domain or path beside the new one.
        withCookies(std::make_unique<CookieJob>(CookieJob{this, [this, name, value, domain](GList* list) {
            for (GList* it = list; it != nullptr; it = it->next)
                if (name == soup_cookie_get_name(static_cast<SoupCookie*>(it->data)))
                    webkit_cookie_manager_delete_cookie(cookies, static_cast<SoupCookie*>(it->data),
                                                        nullptr, nullptr, nullptr);
            SoupCookie* cookie = soup_cookie_new(name.c_str(), value.c_str(), domain.c_str(), "/", -1);
            soup_cookie_set_http_only(cookie, TRUE);
            webkit_cookie_manager_add_cookie(cookies, cookie, nullptr, &cookieAdded,
                                             new CookieJob{this, {}});
            soup_cookie_free(cookie);
        }}));
    }
    else if (what == "delete-cookie" && command.size() == 2)
    {
        const auto name = command[1];
        withCookies(std::make_unique<CookieJob>(CookieJob{this, [this, name](GList* list) {
            for (GList* it = list; it != nullptr; it = it->next)
                if (name == soup_cookie_get_name(static_cast<SoupCookie*>(it->data)))
                    webkit_cookie_manager_delete_cookie(cookies, static_cast<SoupCookie*>(it->data),
                                                        nullptr, nullptr, nullptr);
            // Sent even when no cookie matched; the deletions have been started, not waited for.
            send({"cookie-deleted", name});
        }}));
    }
    else if (what == "visit-cookies")
    {
        withCookies(std::make_unique<CookieJob>(CookieJob{this, [this](GList* list) {
            // Two cookies give five fields; none gives just the first.
            std::vector<std::string> answer{"cookies"};
            for (GList* it = list; it != nullptr; it = it->next)
            {
                auto* cookie = static_cast<SoupCookie*>(it->data);
                answer.emplace_back(soup_cookie_get_name(cookie));
                answer.emplace_back(soup_cookie_get_value(cookie));
            }
            send(answer);
        }}));
    }
}

void HelperBrowsers::withCookies(std::unique_ptr<CookieJob> job)
{
    webkit_cookie_manager_get_cookies(cookies, base.c_str(), nullptr, &cookiesListed, job.release());
}

void HelperBrowsers::cookiesListed(GObject* source, GAsyncResult* result, gpointer jobPointer)
{
    std::unique_ptr<CookieJob> job(static_cast<CookieJob*>(jobPointer));
    // A failed listing gives null, which is the empty list, so the continuation still runs: a set
    // still adds and a delete still answers.
    GList* list = webkit_cookie_manager_get_cookies_finish(WEBKIT_COOKIE_MANAGER(source), result,
                                                           nullptr);
    job->then(list);
    g_list_free_full(list, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
}

void HelperBrowsers::cookieAdded(GObject* source, GAsyncResult* result, gpointer jobPointer)
{
    std::unique_ptr<CookieJob> job(static_cast<CookieJob*>(jobPointer));
    const bool done = webkit_cookie_manager_add_cookie_finish(WEBKIT_COOKIE_MANAGER(source), result,
                                                              nullptr);
    job->owner->send({"cookie-set", done ? "1" : "0"});
}
