/*
 * Shows one WebKit page in a GTK plug inside an X window of another program and tells that program
 * what happens through the report callback. The constructor connects the signals, builds the
 * window and starts the load; from then on GTK and WebKit call the static handlers, which get the
 * object back from their last argument. plug and view are set together and cleared together in
 * onDestroy, so a null view means closed, and the navigation calls then do nothing.
 */
#include "BrowserView.h"

#include "BridgeScript.h"

#include <gdk/gdkx.h>
#include <gtk/gtkx.h>
#include <X11/Xlib.h>

#include <cstring>

namespace
{
// A null address gives false, so callers need no check of their own.
bool isWebAddress(const char* uri)
{
    return uri != nullptr
           && (g_str_has_prefix(uri, "http://") || g_str_has_prefix(uri, "https://"));
}

/** The user's default browser, by xdg-open without a shell. */
void openInSystemBrowser(const char* uri)
{
    const gchar* argv[] = {"xdg-open", uri, nullptr};
    // No error is collected, so nothing happens if xdg-open cannot start. GLib reaps the child
    // itself, since G_SPAWN_DO_NOT_REAP_CHILD is not set.
    g_spawn_async(nullptr, const_cast<gchar**>(argv), nullptr,
                  GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL
                              | G_SPAWN_STDERR_TO_DEV_NULL),
                  nullptr, nullptr, nullptr, nullptr);
}
} // namespace

BrowserView::BrowserView(WebKitWebContext* context, const Setup& viewSetup, Report reportTo)
    : setup(viewSetup), report(std::move(reportTo))
{
    // This reference belongs to the object and is given back in the destructor; the view takes its
    // own.
    content = webkit_user_content_manager_new();
    // Connected before the handler is registered, so no message can arrive unheard. The part after
    // "::" limits the signal to this handler's name.
    g_signal_connect(content,
                     (std::string("script-message-received::") + BridgeScript::bridgeHandlerName).c_str(),
                     G_CALLBACK(onScriptMessage), this);
    webkit_user_content_manager_register_script_message_handler(content,
                                                                BridgeScript::bridgeHandlerName);
    WebKitUserScript* script = webkit_user_script_new(
        BridgeScript::userScript(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    // The manager keeps its own reference, so the local one can go at once.
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);

    // Both properties can be set only at construction, so the script has to be in place in the
    // manager by now or soon enough for the first load.
    view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                        "user-content-manager", content, nullptr));
    WebKitSettings* settings = webkit_web_view_get_settings(view);
    webkit_settings_set_hardware_acceleration_policy(settings,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), this);
    g_signal_connect(view, "load-failed", G_CALLBACK(onLoadFailed), this);
    g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), this);
    g_signal_connect(view, "context-menu", G_CALLBACK(onContextMenu), this);
    g_signal_connect(view, "button-press-event", G_CALLBACK(onButtonPress), this);

    plug = gtk_plug_new(Window(setup.parentWindow));
    // The window name, by which the program finds the window.
    gtk_window_set_title(GTK_WINDOW(plug), setup.name.c_str());
    gtk_window_set_default_size(GTK_WINDOW(plug), setup.width, setup.height);
    // The container takes over the view's floating reference, so destroying the plug takes the
    // view with it.
    gtk_container_add(GTK_CONTAINER(plug), GTK_WIDGET(view));
    // Connected before the plug is shown, because showing realizes it. "created" is therefore
    // reported while the constructor is still running, and the receiver must not count on a
    // finished object.
    g_signal_connect(plug, "realize", G_CALLBACK(onRealize), this);
    g_signal_connect(plug, "destroy", G_CALLBACK(onDestroy), this);
    // Shown for GTK; its X window stays unmapped until the program maps it.
    gtk_widget_show_all(plug);
    // Comes last, so that the signals, the script and the window are ready for the first load
    // event.
    webkit_web_view_load_uri(view, setup.address.c_str());
}

BrowserView::~BrowserView()
{
    // Closing first lets "closed" go out while report and setup still exist; it does nothing if
    // the window has already gone.
    close();
    g_object_unref(content);
}

void BrowserView::onRealize(GtkWidget* widget, gpointer self)
{
    auto& me = *static_cast<BrowserView*>(self);
    GdkWindow* window = gtk_widget_get_window(widget);
    const auto xid = gdk_x11_window_get_xid(window);
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_window_get_display(window));
    // X rejects a width or height of 0, so sizes are raised to at least 1: 0 by -5 becomes 1 by 1.
    XMoveResizeWindow(display, xid, me.setup.x, me.setup.y, unsigned(std::max(me.setup.width, 1)),
                      unsigned(std::max(me.setup.height, 1)));
    // Sends the request now; left in Xlib's buffer, it could reach the server after the other
    // program has begun to use the window id.
    XFlush(display);
    me.report({"created", me.setup.name, std::to_string(xid)});
}

void BrowserView::onDestroy(GtkWidget*, gpointer self)
{
    auto& me = *static_cast<BrowserView*>(self);
    // GTK may emit destroy more than once; the null plug keeps "closed" to a single report.
    if (me.plug == nullptr)
        return;
    // Cleared before the report, so a receiver that calls back into this object finds it closed.
    me.plug = nullptr;
    me.view = nullptr;
    me.report({"closed", me.setup.name});
}

void BrowserView::close()
{
    // onDestroy clears the pointers, which makes a second call harmless. A window destroyed from
    // elsewhere takes the same path.
    if (plug != nullptr)
        gtk_widget_destroy(plug); // reports "closed" through onDestroy
}

void BrowserView::reloadBypassingCache()
{
    if (view != nullptr)
        webkit_web_view_reload_bypass_cache(view);
}

void BrowserView::goBack()
{
    // The view is null after closing, and without history there is nothing to do.
    if (view != nullptr && webkit_web_view_can_go_back(view))
        webkit_web_view_go_back(view);
}

void BrowserView::goForward()
{
    if (view != nullptr && webkit_web_view_can_go_forward(view))
        webkit_web_view_go_forward(view);
}

void BrowserView::onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self)
{
    auto& me = *static_cast<BrowserView*>(self);
    // Committed means that content of the new page has begun to arrive; starts, redirects and the
    // finish are not reported.
    if (event == WEBKIT_LOAD_COMMITTED)
        me.report({"document", me.setup.name});
}

gboolean BrowserView::onLoadFailed(WebKitWebView* view, WebKitLoadEvent, gchar* failingUri,
                                   GError* error, gpointer)
{
    // A load given up (a new navigation, a stop) keeps what is shown.
    if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)
        || g_error_matches(error, WEBKIT_POLICY_ERROR,
                           WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE))
        return FALSE;
    // The address and the message are page text here, never markup.
    gchar* address = g_markup_escape_text(failingUri != nullptr ? failingUri : "", -1);
    gchar* message = g_markup_escape_text(error != nullptr ? error->message : "", -1);
    // Both texts are escaped first, so a "<b>" in the address appears as those three characters
    // and does not turn into a tag.
    gchar* html = g_strdup_printf(
        "<html><body bgcolor=\"white\"><h2>Failed to load URL %s with error %s (%d).</h2>"
        "</body></html>",
        address, message, error != nullptr ? error->code : 0);
    // Called from load-failed, this keeps the back and forward list in order, and the failing
    // address stands as the address of the error page.
    webkit_web_view_load_alternate_html(view, html, failingUri, nullptr);
    g_free(html);
    g_free(message);
    g_free(address);
    // TRUE stops WebKit from showing its own error page over this one.
    return TRUE;
}

gboolean BrowserView::onDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer self)
{
    // Other decisions, such as ordinary navigation, stay with WebKit's default. The cast below
    // relies on this check, as response decisions are of another class.
    if (type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
        return FALSE;
    auto& me = *static_cast<BrowserView*>(self);
    auto* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    // The new window itself never opens.
    webkit_policy_decision_ignore(decision);
    // The "online" handler sends the address to the user's browser; under any other handler the
    // page replaces the one in this view.
    if (me.setup.handler == "online")
    {
        // Only web addresses reach the system: no file: or other schemes.
        if (isWebAddress(uri))
            openInSystemBrowser(uri);
    }
    else if (uri != nullptr)
    {
        webkit_web_view_load_uri(view, uri);
    }
    // Tells WebKit that the decision has been made here.
    return TRUE;
}

gboolean BrowserView::onContextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*,
                                    WebKitHitTestResult* hit, gpointer)
{
    // Works on a copy of the list, because removing an item changes the menu's own list during the
    // walk.
    GList* items = g_list_copy(webkit_context_menu_get_items(menu));
    for (GList* it = items; it != nullptr; it = it->next)
    {
        auto* item = WEBKIT_CONTEXT_MENU_ITEM(it->data);
        switch (webkit_context_menu_item_get_stock_action(item))
        {
            case WEBKIT_CONTEXT_MENU_ACTION_GO_BACK:
            case WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD:
            case WEBKIT_CONTEXT_MENU_ACTION_STOP:
            case WEBKIT_CONTEXT_MENU_ACTION_RELOAD:
            case WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT:
                // Reload goes too, whatever was clicked; it may come back below with its own
                // label.
                webkit_context_menu_remove(menu, item);
                break;
            default:
                break;
        }
    }
    g_list_free(items);
    // On the page itself (no link, picture, media or field under the pointer): "刷新".
    if (webkit_hit_test_result_context_is_editable(hit) == FALSE
        && (webkit_hit_test_result_get_context(hit) & ~guint(WEBKIT_HIT_TEST_RESULT_CONTEXT_DOCUMENT)) == 0)
    {
        // The mask clears the document bit: a click on the bare page leaves 0, while a link or
        // picture leaves its own bit and gets no reload item.
        webkit_context_menu_append(menu, webkit_context_menu_item_new_from_stock_action_with_label(
                                             WEBKIT_CONTEXT_MENU_ACTION_RELOAD, "刷新"));
    }
    // TRUE suppresses the menu, so one emptied above does not appear at all.
    return webkit_context_menu_get_n_items(menu) == 0;
}

gboolean BrowserView::onButtonPress(GtkWidget* widget, GdkEventButton*, gpointer)
{
    // The program's window does not hand its focus on as an XEmbed socket
    // would: a click takes the keyboard for the page.
    GdkWindow* window = gtk_widget_get_window(gtk_widget_get_toplevel(widget));
    if (window != nullptr)
    {
        Display* display = GDK_DISPLAY_XDISPLAY(gdk_window_get_display(window));
        // X focus goes to the top-level window, and GTK then picks the page within it; key presses
        // need both to reach the page.
        XSetInputFocus(display, gdk_x11_window_get_xid(window), RevertToParent, CurrentTime);
        gtk_widget_grab_focus(widget);
    }
    // FALSE lets the click go on to the page.
    return FALSE;
}

void BrowserView::onScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result,
                                  gpointer self)
{
    auto& me = *static_cast<BrowserView*>(self);
    // A message may still come from the manager after the window has closed, when there is no view
    // to ask for an address.
    if (me.view == nullptr)
        return;
    // The string is ours to free. A value with no JSON form, such as undefined, gives null.
    gchar* json = jsc_value_to_json(webkit_javascript_result_get_js_value(result), 0);
    if (json == nullptr)
        return;
    const auto fields = BridgeScript::bridgeMessage(json);
    g_free(json);
    if (!fields)
        return;
    // The page address is the view's own (its main frame), not the script's word.
    const char* uri = webkit_web_view_get_uri(me.view);
    // Seven fields: message name, window name, handler, page address and the three strings. The
    // script runs in all frames, so a message from an inner frame carries the main page's address.
    me.report({(*fields)[0], me.setup.name, me.setup.handler, uri != nullptr ? uri : "",
               (*fields)[1], (*fields)[2], (*fields)[3]});
}
