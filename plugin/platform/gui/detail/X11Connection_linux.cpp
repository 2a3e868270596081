/*
 * Opens the plug-in's own display connections and collects the X errors that occur on them. Xlib
 * has one error handler for the whole process, so the connections share it: the first one installs
 * it and the last one to close removes it. The handler sorts errors by display, and each
 * connection later takes its own from the common list.
 */
#include "platform/gui/detail/X11Connection.h"

#include <algorithm>
#include <vector>

namespace Tessera::Platform::detail
{
namespace
{

struct NotedError
{
    Display* display;
    unsigned long resource;
};

// Everything here runs on the host's user-interface thread, which owns every editor.
std::vector<Display*> ours;
std::vector<NotedError> noted;
XErrorHandler previousHandler = nullptr;

int onXError(Display* display, XErrorEvent* event)
{
    if (std::find(ours.begin(), ours.end(), display) != ours.end())
    {
        // Xlib forbids requests to the server from inside an error handler, so the error is only
        // noted.
        noted.push_back({display, event->resourceid});
        return 0;
    }
    return previousHandler ? previousHandler(display, event) : 0;
}

} // namespace

X11Connection::X11Connection()
{
    dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return;
    if (ours.empty())
        previousHandler = XSetErrorHandler(onXError);
    ours.push_back(dpy);
}

X11Connection::~X11Connection()
{
    if (!dpy)
        return;
    // Brings in errors of the last requests while the display is still listed in ours; otherwise
    // they would not be recognised.
    XSync(dpy, False);
    XCloseDisplay(dpy);
    ours.erase(std::remove(ours.begin(), ours.end(), dpy), ours.end());
    // A later connection could get the same address and must not inherit these errors.
    noted.erase(std::remove_if(noted.begin(), noted.end(),
                               [this](const NotedError& e) { return e.display == dpy; }),
                noted.end());
    if (ours.empty())
    {
        // Put the host's handler back unless someone installed another one after ours.
        XErrorHandler current = XSetErrorHandler(previousHandler);
        if (current != onXError)
            XSetErrorHandler(current);
        previousHandler = nullptr;
    }
}

bool X11Connection::syncAndTakeError()
{
    // No connection counts as an error.
    if (!dpy)
        return true;
    XSync(dpy, False);
    return takeFailedResource() != 0;
}

unsigned long X11Connection::takeFailedResource()
{
    auto it = std::find_if(noted.begin(), noted.end(),
                           [this](const NotedError& e) { return e.display == dpy; });
    if (it == noted.end())
        return 0;
    // Some errors name no resource; they are reported as 1, because 0 means that there was no
    // error.
    const unsigned long resource = it->resource ? it->resource : 1;
    noted.erase(std::remove_if(noted.begin(), noted.end(),
                               [this](const NotedError& e) { return e.display == dpy; }),
                noted.end());
    return resource;
}

} // namespace Tessera::Platform::detail
