#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <string>
#include <vector>

/** One browser of the program: a WebKit view in an XEmbed plug whose X window
    is a child of a window of the program, named by the program's window name
    (the program finds, places, shows and hides it by that name; it stays
    unmapped until then). Its page runs the bridge script; what the page posts
    to the bridge goes to onBridge as [message, view name, handler, page
    address, three strings]. GTK main thread only. */
class BrowserView
{
public:
    struct Setup
    {
        std::string name;
        std::string handler; ///< "online" (pop-ups to the system browser), "news" or "dialog"
        unsigned long parentWindow = 0;
        int x = 0, y = 0, width = 0, height = 0;
        std::string address;
    };

    using Report = std::function<void(const std::vector<std::string>&)>;

    /** Starts loading at once; reports "created" (name, X window) once the
        window exists, "document" (name) when a page was committed, "closed"
        (name) when the window goes (with its parent, or by close()). */
    BrowserView(WebKitWebContext* context, const Setup& setup, Report report);
    ~BrowserView();

    const std::string& name() const { return setup.name; }
    const std::string& handler() const { return setup.handler; }
    bool isClosed() const { return plug == nullptr; }

    void reloadBypassingCache();
    void goBack();
    void goForward();
    void close();

private:
    static void onRealize(GtkWidget*, gpointer self);
    static void onDestroy(GtkWidget*, gpointer self);
    static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);
    static gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* failingUri, GError* error,
                                 gpointer self);
    static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType,
                                   gpointer self);
    static gboolean onContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*,
                                  WebKitHitTestResult*, gpointer self);
    static gboolean onButtonPress(GtkWidget*, GdkEventButton*, gpointer self);
    static void onScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer self);

    Setup setup;
    Report report;
    GtkWidget* plug = nullptr;
    WebKitWebView* view = nullptr;
    WebKitUserContentManager* content = nullptr;
};
