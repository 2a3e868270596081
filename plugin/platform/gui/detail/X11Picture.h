#pragma once

#include "platform/gui/Canvas.h"
#include "platform/gui/PixelImage.h"

#include <X11/Xlib.h>

namespace Tessera::Platform::detail
{

/** Copies area of image into the drawable at the same place; false when the display's
    default visual is not a 24- or 32-bit true-colour one. */
bool putPicture(Display* dpy, Drawable target, GC gc, const PixelImage& image,
                const PixelRect& area);

/** The pointer-event state bits for an X11 event state. */
unsigned pointerState(unsigned xState);

} // namespace Tessera::Platform::detail
