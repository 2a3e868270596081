/*
 * Puts up a borderless top-level X11 window, asks for focus and for pointer and keyboard grabs,
 * and hands out its events one at a time. The constructor does all the set-up, nextEvent waits on
 * the connection's socket, show paints a whole image, and the destructor gives the grabs back
 * before the window goes. A zero window handle marks a failed set-up; nextEvent and the destructor
 * test it first.
 */
#include "platform/gui/detail/X11ModalWindow.h"

#include "platform/gui/detail/X11Picture.h"

#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>

namespace Tessera::Platform::detail
{

X11ModalWindow::X11ModalWindow(int x, int y, int w, int h, const char* name)
{
    if (!connection)
        return;
    Display* dpy = connection.display();
    const int screen = DefaultScreen(dpy);
    // On a 1920-wide screen a 300-wide window asked for at 1800 moves to 1620. The inner max keeps
    // the upper bound at 0 for a window wider than the screen, since clamp needs ordered bounds.
    x = std::clamp(x, 0, std::max(0, DisplayWidth(dpy, screen) - w));
    y = std::clamp(y, 0, std::max(0, DisplayHeight(dpy, screen) - h));
    XSetWindowAttributes attributes{};
    // The window manager neither decorates nor places such a window, so raising and focusing it is
    // done here.
    attributes.override_redirect = True;
    attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            KeyPressMask | FocusChangeMask;
    window = XCreateWindow(dpy, RootWindow(dpy, screen), x, y, unsigned(w), unsigned(h), 0,
                           CopyFromParent, InputOutput, CopyFromParent,
                           CWOverrideRedirect | CWEventMask, &attributes);
    XStoreName(dpy, window, name);
    gc = XCreateGC(dpy, window, 0, nullptr);
    XMapRaised(dpy, window);
    // The server must have handled the map first: focusing a window that is not viewable is an X
    // error.
    XSync(dpy, False);
    XSetInputFocus(dpy, window, RevertToParent, CurrentTime);
    XGrabPointer(dpy, window, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                 GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    XGrabKeyboard(dpy, window, True, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (connection.syncAndTakeError())
    {
        XDestroyWindow(dpy, window);
        window = 0;
    }
}

X11ModalWindow::~X11ModalWindow()
{
    if (!window)
        return;
    Display* dpy = connection.display();
    XUngrabPointer(dpy, CurrentTime);
    XUngrabKeyboard(dpy, CurrentTime);
    XFreeGC(dpy, gc);
    XDestroyWindow(dpy, window);
    connection.syncAndTakeError();
}

bool X11ModalWindow::nextEvent(XEvent& event, int timeoutMs)
{
    Display* dpy = connection.display();
    if (!window)
        return false;
    // Events may already sit in Xlib's queue while the socket is silent; poll alone would sleep on
    // them.
    if (XPending(dpy) == 0)
    {
        pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
        if (poll(&fd, 1, timeoutMs) <= 0 || (fd.revents & (POLLERR | POLLHUP)))
            return false;
        // The bytes that arrived need not be an event, and XNextEvent would then block past the
        // timeout.
        if (XPending(dpy) == 0)
            return false;
    }
    XNextEvent(dpy, &event);
    return true;
}

void X11ModalWindow::show(const PixelImage& image)
{
    putPicture(connection.display(), window, gc, image, {0, 0, image.width(), image.height()});
    XFlush(connection.display());
}

} // namespace Tessera::Platform::detail
