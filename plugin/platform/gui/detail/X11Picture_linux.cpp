/*
 * Carries pixels from a PixelImage to an X11 drawable and translates X11 state bits into
 * MouseState bits. putPicture checks the default visual, cuts the area to the image, then wraps
 * the image's own memory in a temporary XImage, so no pixel is copied on the client side
 * beforehand.
 */
#include "platform/gui/detail/X11Picture.h"

#include "platform/gui/NativeWindow.h"

#include <X11/Xutil.h>

#include <algorithm>

namespace Tessera::Platform::detail
{

bool putPicture(Display* dpy, Drawable target, GC gc, const PixelImage& image,
                const PixelRect& area)
{
    const int screen = DefaultScreen(dpy);
    const int depth = DefaultDepth(dpy, screen);
    Visual* visual = DefaultVisual(dpy, screen);
    if ((depth != 24 && depth != 32) || visual->c_class != TrueColor)
        return false;
    // An area from x -5 to right edge 20 becomes x 0, width 20 on an image at least that wide.
    const int x = std::max(0, area.x), y = std::max(0, area.y);
    const int w = std::min(image.width(), area.right()) - x;
    const int h = std::min(image.height(), area.bottom()) - y;
    // Nothing left to draw counts as success; false is kept for a display or XImage that cannot be
    // used.
    if (w <= 0 || h <= 0)
        return true;
    // The image's words are 0xAARRGGBB in this machine's order: a 32-bit ZPixmap row of
    // a 24-bit true-colour visual with the usual masks.
    XImage* ximage = XCreateImage(dpy, visual, depth, ZPixmap, 0,
                                  reinterpret_cast<char*>(const_cast<std::uint32_t*>(image.data())),
                                  image.width(), image.height(), 32, image.stride());
    if (!ximage)
        return false;
    XPutImage(dpy, target, gc, ximage, x, y, x, y, w, h);
    ximage->data = nullptr; // not ours to free
    XDestroyImage(ximage);
    return true;
}

// Bits without a counterpart here, such as Button4Mask or LockMask, are dropped.
unsigned pointerState(unsigned s)
{
    unsigned state = 0;
    if (s & Button1Mask)
        state |= MouseState::left;
    if (s & Button2Mask)
        state |= MouseState::middle;
    if (s & Button3Mask)
        state |= MouseState::right;
    if (s & ShiftMask)
        state |= MouseState::shift;
    if (s & ControlMask)
        state |= MouseState::control;
    if (s & Mod1Mask)
        state |= MouseState::alt;
    return state;
}

} // namespace Tessera::Platform::detail
