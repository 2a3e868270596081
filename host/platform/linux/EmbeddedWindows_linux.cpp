/*
 * Finds, places, shows, hides and detaches X11 windows given by their IDs, over one connection of
 * its own. Each operation takes the lock, swaps in an error handler that ignores errors, makes its
 * requests, waits for the server with XSync and puts the old handler back.
 */
#include "platform/EmbeddedWindows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <mutex>

namespace sonaro::EmbeddedWindows
{
namespace
{
// A connection of our own: JUCE's is private to it. Requests on it act on
// the same server windows.
std::mutex displayLock;

// Opened at the first use and kept. If that fails, the null is kept too and the operations do
// nothing.
Display* display()
{
    static Display* const connection = XOpenDisplay(nullptr);
    return connection;
}

// Xlib's default handler would end the program on such an error. The handler is process-wide, so
// the lock also keeps two operations here from restoring each other's.
int ignoreErrors(Display*, XErrorEvent*)
{
    // A window that went away between finding and using it is no error of ours.
    return 0;
}
} // namespace

unsigned long findChild(unsigned long parent, const std::string& name)
{
    const std::lock_guard<std::mutex> guard(displayLock);
    Display* d = display();
    if (d == nullptr || parent == 0)
        return 0;
    auto* oldHandler = XSetErrorHandler(&ignoreErrors);
    Window root = 0, parentOut = 0, found = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // Looks at direct children only, not deeper ones, and stops at the first whose name is exactly
    // equal.
    if (XQueryTree(d, Window(parent), &root, &parentOut, &children, &count) != 0)
    {
        for (unsigned int i = 0; i < count && found == 0; ++i)
        {
            char* windowName = nullptr;
            if (XFetchName(d, children[i], &windowName) != 0 && windowName != nullptr)
            {
                if (name == windowName)
                    found = children[i];
                XFree(windowName);
            }
        }
        if (children != nullptr)
            XFree(children);
    }
    // Errors arrive asynchronously: without this round trip one could reach the old handler after
    // it is restored.
    XSync(d, False);
    XSetErrorHandler(oldHandler);
    return found;
}

void place(unsigned long window, int x, int y, int width, int height)
{
    const std::lock_guard<std::mutex> guard(displayLock);
    Display* d = display();
    if (d == nullptr || window == 0)
        return;
    auto* oldHandler = XSetErrorHandler(&ignoreErrors);
    // X refuses a width or height of 0, so both are raised to at least 1.
    XMoveResizeWindow(d, Window(window), x, y, unsigned(std::max(width, 1)),
                      unsigned(std::max(height, 1)));
    XSync(d, False);
    XSetErrorHandler(oldHandler);
}

void setVisible(unsigned long window, bool visible)
{
    const std::lock_guard<std::mutex> guard(displayLock);
    Display* d = display();
    if (d == nullptr || window == 0)
        return;
    auto* oldHandler = XSetErrorHandler(&ignoreErrors);
    if (visible)
    {
        XMapRaised(d, Window(window));
    }
    else
    {
        XUnmapWindow(d, Window(window));
    }
    XSync(d, False);
    XSetErrorHandler(oldHandler);
}
} // namespace sonaro::EmbeddedWindows

namespace sonaro::EmbeddedWindows
{
void release(unsigned long window)
{
    const std::lock_guard<std::mutex> guard(displayLock);
    Display* d = display();
    if (d == nullptr || window == 0)
        return;
    auto* oldHandler = XSetErrorHandler(&ignoreErrors);
    // Unmapped first, because reparenting a mapped window would map it again on the root. Under
    // the root it is no longer destroyed along with its former parent.
    XUnmapWindow(d, Window(window));
    XReparentWindow(d, Window(window), DefaultRootWindow(d), 0, 0);
    XSync(d, False);
    XSetErrorHandler(oldHandler);
}
} // namespace sonaro::EmbeddedWindows
