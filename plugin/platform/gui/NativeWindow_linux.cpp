/*
 * Puts the editor's child window into the host's window through Xlib. create() checks the parent,
 * makes the window and selects its events; after that the owner has to keep calling
 * dispatchEvents(), which turns waiting X events into listener calls, while present() copies parts
 * of an image to the window. The flag `gone` ties these together: a destroy event or a failed
 * request on the window sets it, and from then on drawing, event handling and coordinate
 * conversion do nothing.
 */
#include "platform/gui/NativeWindow.h"

#include "platform/gui/detail/X11Connection.h"
#include "platform/gui/detail/X11Picture.h"

#include <X11/Xutil.h>

#include <cstdint>

namespace Tessera::Platform
{
namespace
{

// Buttons beyond the third give 0: their press still reaches the listener, but with button 0 and
// no added state bit.
int buttonBit(unsigned xButton)
{
    switch (xButton)
    {
    case Button1:
        return MouseState::left;
    case Button2:
        return MouseState::middle;
    case Button3:
        return MouseState::right;
    default:
        return 0;
    }
}

/** A child window on a display connection of its own. */
class X11ChildWindow final : public NativeWindow
{
public:
    // Keeps a reference, so the listener must outlive the window. The object is usable only after
    // create() has returned true.
    X11ChildWindow(NativeWindowListener& listener) : listener(listener) {}

    bool create(Window parent, int w, int h)
    {
        if (!connection || parent == 0)
            return false;
        Display* dpy = connection.display();
        XWindowAttributes parentAttributes;
        // The host's handle may name no window; this is found out before anything is created in
        // it.
        if (!XGetWindowAttributes(dpy, parent, &parentAttributes) || connection.syncAndTakeError())
            return false;
        const int screen = DefaultScreen(dpy);
        // Xlib does not wait for the server here: an id comes back even if the request is refused,
        // and the error shows only at the sync below.
        window = XCreateSimpleWindow(dpy, parent, 0, 0, unsigned(w), unsigned(h), 0,
                                     BlackPixel(dpy, screen), BlackPixel(dpy, screen));
        // Selected before the window is mapped, so the first Expose is not missed.
        // StructureNotifyMask brings the DestroyNotify that tells of the window's end.
        XSelectInput(dpy, window,
                     ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                         StructureNotifyMask);
        XStoreName(dpy, window, "editor");
        gc = XCreateGC(dpy, window, 0, nullptr);
        XMapWindow(dpy, window);
        if (connection.syncAndTakeError())
        {
            // createChild drops the object after a failure; the flag keeps the destructor from
            // destroying a window that may not exist.
            gone = true;
            return false;
        }
        return true;
    }

    ~X11ChildWindow() override
    {
        if (!connection)
            return;
        Display* dpy = connection.display();
        if (gc)
            XFreeGC(dpy, gc);
        // Destroying the host's window destroys its children too, so the id is no longer valid
        // then. The graphics context does not go with the window and is freed in either case.
        if (window && !gone)
            XDestroyWindow(dpy, window);
        // The host may have destroyed the window without the event having been read yet; the
        // resulting error is collected here, while the connection still exists.
        connection.syncAndTakeError();
    }

    void present(const PixelImage& image, const PixelRect& area) override
    {
        if (gone)
            return;
        detail::putPicture(connection.display(), window, gc, image, area);
        // Xlib buffers requests; without the flush the picture could wait there until some later
        // call.
        XFlush(connection.display());
    }

    void dispatchEvents() override
    {
        if (!connection)
            return;
        Display* dpy = connection.display();
        // Catches a request that failed since the last call, such as a present() into a window
        // just destroyed.
        if (connection.takeFailedResource() == window)
            gone = true;
        // XPending does not block, and XNextEvent returns at once when an event is waiting. `gone`
        // is tested on each pass because handle() may set it.
        while (!gone && XPending(dpy) > 0)
        {
            XEvent e;
            XNextEvent(dpy, &e);
            handle(e);
        }
        // Reading events can bring in errors too, so the check is repeated.
        if (connection.takeFailedResource() == window)
            gone = true;
    }

    bool isGone() const override { return gone; }

    // Leaves x and y as they were when the window is gone or the translation fails.
    void toScreen(int& x, int& y) const override
    {
        if (gone)
            return;
        Display* dpy = connection.display();
        Window child;
        int sx = x, sy = y;
        if (XTranslateCoordinates(dpy, window, DefaultRootWindow(dpy), x, y, &sx, &sy, &child))
        {
            x = sx;
            y = sy;
        }
    }

    unsigned long handle() const override { return window; }

private:
    void handle(const XEvent& e)
    {
        switch (e.type)
        {
        case Expose:
            // One uncovering may arrive as several Expose events; each rectangle is passed on by
            // itself.
            listener.windowExposed({e.xexpose.x, e.xexpose.y, e.xexpose.width, e.xexpose.height});
            break;
        case DestroyNotify:
            if (e.xdestroywindow.window == window)
                gone = true;
            break;
        case ButtonPress:
        case ButtonRelease:
        {
            PointerEvent p;
            p.x = e.xbutton.x;
            p.y = e.xbutton.y;
            p.time = e.xbutton.time;
            p.state = detail::pointerState(e.xbutton.state);
            // X reports a wheel notch as press and release of button 4 (up) or 5 (down). The
            // release is dropped, or each notch would count twice.
            if (e.xbutton.button == Button4 || e.xbutton.button == Button5)
            {
                if (e.type == ButtonRelease)
                    break;
                p.kind = PointerEvent::wheel;
                p.button = e.xbutton.button == Button4 ? 1 : -1;
            }
            else
            {
                p.button = buttonBit(e.xbutton.button);
                p.kind = e.type == ButtonPress ? PointerEvent::press : PointerEvent::release;
                // X gives the state just before the event, so the button itself is applied here.
                // Pressing left with Shift held turns 8 into 8 | 1 = 9; releasing it turns 9 back
                // into 8.
                if (e.type == ButtonPress)
                    p.state |= unsigned(p.button);
                else
                    p.state &= ~unsigned(p.button);
            }
            listener.windowPointer(p);
            break;
        }
        case MotionNotify:
        {
            PointerEvent p;
            p.kind = PointerEvent::move;
            p.x = e.xmotion.x;
            p.y = e.xmotion.y;
            p.time = e.xmotion.time;
            p.state = detail::pointerState(e.xmotion.state);
            listener.windowPointer(p);
            break;
        }
        default:
            break;
        }
    }

    NativeWindowListener& listener;
    detail::X11Connection connection;
    Window window = 0;
    GC gc = nullptr;
    // Once true it stays true.
    bool gone = false;
};

} // namespace

std::unique_ptr<NativeWindow> NativeWindow::createChild(void* parentHandle, int w, int h,
                                                        NativeWindowListener& listener)
{
    auto window = std::make_unique<X11ChildWindow>(listener);
    // The pointer's value is the window id itself and is never dereferenced; null becomes 0, which
    // create() refuses.
    if (!window->create(Window(reinterpret_cast<std::uintptr_t>(parentHandle)), w, h))
        return nullptr;
    return window;
}

} // namespace Tessera::Platform
