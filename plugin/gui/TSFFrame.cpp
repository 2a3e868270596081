/*
 * Adds a support-menu click and a blended background to the ordinary frame, handing everything
 * else to CFrame.
 */
#include "gui/TSFFrame.h"

#include "platform/gui/NativeWindow.h"

namespace Tessera
{

namespace MS = Platform::MouseState;

TSFFrame::TSFFrame(const CRect& size, TSFBitmapPtr background, SupportMenu supportMenu)
    : CFrame(size, std::move(background)), supportMenu(std::move(supportMenu))
{
}

bool TSFFrame::onMouseDown(const CMouseEvent& event)
{
    const unsigned gesture = MS::left | MS::shift | MS::control | MS::alt;
    // The comparison is exact, so a second held button rules the gesture out. An empty callback,
    // or one returning false, leaves the click to CFrame.
    if ((event.buttons & (MS::buttons | MS::shift | MS::control | MS::alt)) == gesture &&
        supportMenu && supportMenu(event.where))
        return true;
    return CFrame::onMouseDown(event);
}

void TSFFrame::drawBackground(TSFDrawContext& context, const CRect& r)
{
    if (transparent && getBackground())
    {
        // Black goes down first so that see-through pixels blend with it and not with earlier
        // drawing.
        context.fillRect(r, 0xFF000000);
        context.drawBitmap(*getBackground(), r, {r.left, r.top}, true);
    }
    else
        CFrame::drawBackground(context, r);
}

} // namespace Tessera
