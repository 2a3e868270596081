#include "browser/BrowserWindows.h"

namespace BrowserWindows
{
Handler handlerFor(const juce::String& windowName)
{
    if (windowName == news)
        return Handler::news;
    if (windowName == downloadSound || windowName == downloadEffect || windowName == login)
        return Handler::online;
    return Handler::dialog;
}

const char* handlerName(Handler handler)
{
    switch (handler)
    {
        case Handler::news: return "news";
        case Handler::online: return "online";
        case Handler::dialog: break;
    }
    return "dialog";
}
} // namespace BrowserWindows
