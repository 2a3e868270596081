#pragma once

#include "BrowserView.h"

#include <libsoup/soup.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

/** Everything the helper runs for the program: one web context whose cookies
    and data live in the program's "cef_cache_" folder, the browsers by
    window name, and the cookie store operations for the service's base
    address. Carries out the program's command lines and reports back through
    send. GTK main thread only.

    Commands (first field, then its arguments):
    - create name handler parentWindow x y width height address
    - reload handler            every browser of that handler, ignoring the cache
    - back name, forward name, close name
    - set-cookie name value domain   answers "cookie-set" "1"|"0"
    - delete-cookie name             answers "cookie-deleted"
    - visit-cookies                  answers "cookies" name value name value ... */
class HelperBrowsers
{
public:
    HelperBrowsers(const std::string& cacheFolder, std::string baseAddress,
                   BrowserView::Report send);
    ~HelperBrowsers();

    void handle(const std::vector<std::string>& command);

private:
    struct CookieJob;
    static void cookiesListed(GObject*, GAsyncResult*, gpointer job);
    static void cookieAdded(GObject*, GAsyncResult*, gpointer job);
    void withCookies(std::unique_ptr<CookieJob> job);

    std::string base;
    BrowserView::Report send;
    WebKitWebsiteDataManager* data = nullptr;
    WebKitWebContext* context = nullptr;
    WebKitCookieManager* cookies = nullptr;
    std::map<std::string, std::unique_ptr<BrowserView>> views;
};
