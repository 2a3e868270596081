#pragma once

#include <X11/Xlib.h>

namespace Tessera::Platform::detail
{

/** One display connection of the plug-in's own. While any is open, X errors on our
    connections are noted here instead of ending the process (Xlib's default handler
    exits); errors on the host's connections still go to the handler the host had.
    The handler is put back when the last connection closes, if it is still ours. */
class X11Connection
{
public:
    X11Connection();
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    Display* display() const { return dpy; }
    explicit operator bool() const { return dpy != nullptr; }

    /** Waits for the server to handle every request sent, then answers whether an X
        error arrived on this connection since the last call (and forgets it). */
    bool syncAndTakeError();
    /** The resource of the last error noted on this connection (0: none); forgets it. */
    unsigned long takeFailedResource();

private:
    Display* dpy = nullptr;
};

} // namespace Tessera::Platform::detail
