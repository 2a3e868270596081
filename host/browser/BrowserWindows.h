#pragma once

#include <juce_core/juce_core.h>

/** The browser windows by window name (the name by which the program finds
    each native window), the address each loads (after the service's base
    address, or the forum address) and the handler that serves it. */
namespace BrowserWindows
{
constexpr const char* downloadSound = "sonaro-downmp3-wnd-89757";
constexpr const char* news = "sonaro-news-wnd-89757";
constexpr const char* downloadEffect = "sonaro-downeffect-wnd-89757";
constexpr const char* login = "login-dlg";
constexpr const char* recharge = "recharge-dlg";
constexpr const char* userInfo = "user-info-static-dlg";
constexpr const char* userRegister = "user-register-dlg";
constexpr const char* modifyPassword = "modify-password-dlg";
constexpr const char* retrievePassword = "retrieve-password-dlg";

/** The handlers: "news" (the news page), "online" (the two shop pages and the
    login dialog; pop-ups go to the system browser), "dialog" (the others). */
enum class Handler
{
    news,
    online,
    dialog
};

Handler handlerFor(const juce::String& windowName);
const char* handlerName(Handler handler);
} // namespace BrowserWindows
