#pragma once

#include "platform/gui/PixelImage.h"
#include "platform/gui/detail/X11Connection.h"

#include <X11/Xlib.h>

#include <string>

namespace Tessera::Platform::detail
{

/** A borderless window above all others with the pointer and keyboard grabbed, for
    popup menus and the text entry: the caller runs its loop on nextEvent. */
class X11ModalWindow
{
public:
    /** w x h at (x, y) on the screen, kept inside the screen; name is its window name. */
    X11ModalWindow(int x, int y, int w, int h, const char* name);
    ~X11ModalWindow();
    X11ModalWindow(const X11ModalWindow&) = delete;
    X11ModalWindow& operator=(const X11ModalWindow&) = delete;

    bool ok() const { return window != 0; }
    /** The next event; false after 'timeoutMs' without one or when the display broke. */
    bool nextEvent(XEvent& event, int timeoutMs);
    void show(const PixelImage& image);
    Window id() const { return window; }
    Display* display() const { return connection.display(); }

private:
    X11Connection connection;
    Window window = 0;
    GC gc = nullptr;
};

} // namespace Tessera::Platform::detail
