/*
 * Shows two parameter values as a handle on a pad and turns pointer positions back into values.
 * Drawing goes from values to pixels through handleRect; the mouse goes from pixels to values
 * through follow, which undoes the same mapping. A left press begins an edit on both parameters
 * and sets dragging, moves then call follow, and the release ends both edits.
 */
#include "resonaut/XYPadControl.h"

#include "gui/TSFDrawContext.h"
#include "gui/TSFVstEditor.h"
#include "platform/gui/NativeWindow.h"
#include "shell/TSFAudioEffectX.h"

#include <algorithm>
#include <cmath>

namespace Tessera
{

// The pad takes its size from the area bitmap, or is empty at topLeft without one. The base is
// initialised before the members, so areaBitmap is still filled when its size is read and is moved
// from only afterwards.
XYPadControl::XYPadControl(CPoint topLeft, int xParameter, int yParameter, TSFBitmapPtr areaBitmap,
                           TSFBitmapPtr handleBitmap)
    : TSFMultiControl(CRect::at(topLeft.x, topLeft.y, areaBitmap ? areaBitmap->width() : 0,
                                areaBitmap ? areaBitmap->height() : 0),
                      xParameter, 2),
      area(std::move(areaBitmap)), handle(std::move(handleBitmap))
{
    connectValue(1, yParameter);
}

CRect XYPadControl::handleRect() const
{
    const CRect& r = getViewSize();
    const int hw = handle ? handle->width() : 0, hh = handle ? handle->height() : 0;
    // The travel is the pad's width less the handle's, so values 0 and 1 both keep the handle
    // inside: pad 100, handle 20, value 0.5 gives offset 40 and a centre at 50.
    const int x = r.left + int(std::lround(getValueAt(0) * (r.width() - hw)));
    const int y = r.top + int(std::lround((1.0f - getValueAt(1)) * (r.height() - hh)));
    return CRect::at(x, y, hw, hh);
}

void XYPadControl::draw(TSFDrawContext& context)
{
    const CRect& r = getViewSize();
    if (area)
        context.drawBitmap(*area, r, {0, 0}, true);
    if (!handle || !getParameter())
        return;
    const CRect h = handleRect();
    const int cx = (h.left + h.right) / 2, cy = (h.top + h.bottom) / 2;
    // Cross hairs through the handle, then the handle.
    context.fillRect(CRect{r.left + 2, cy, r.right - 2, cy + 1}, 0x554FC3F7);
    context.fillRect(CRect{cx, r.top + 2, cx + 1, r.bottom - 2}, 0x554FC3F7);
    context.drawBitmap(*handle, h, {0, 0}, true);
}

void XYPadControl::follow(CPoint where)
{
    const CRect& r = getViewSize();
    const int hw = handle ? handle->width() : 0, hh = handle ? handle->height() : 0;
    // Inverse of handleRect: with pad 100 and handle 20, a pointer at 50 gives (50 - 10) / 80 =
    // 0.5. The max keeps the divisor positive when the handle is as large as the pad.
    const float x = std::clamp(
        float(where.x - r.left - hw / 2.0f) / float(std::max(1, r.width() - hw)), 0.0f, 1.0f);
    const float y =
        std::clamp(1.0f - float(where.y - r.top - hh / 2.0f) / float(std::max(1, r.height() - hh)),
                   0.0f, 1.0f);
    // An axis whose value did not move is left alone, so a purely horizontal drag changes only
    // value 0.
    if (x != getValueAt(0))
        changeValue(0, x);
    if (y != getValueAt(1))
        changeValue(1, y);
}

bool XYPadControl::onMouseDown(const CMouseEvent& event)
{
    if (handleMouse(nullptr, event) != 0 || !(event.buttons & Platform::MouseState::left))
        return false;
    if (TSFVstEditor* editor = getEditor(); editor && editor->getTSFEffect())
    {
        editor->getTSFEffect()->beginEdit(parameterOf(0));
        editor->getTSFEffect()->beginEdit(parameterOf(1));
    }
    dragging = true;
    follow(event.where);
    return true;
}

void XYPadControl::onMouseMoved(const CMouseEvent& event)
{
    if (dragging && (event.buttons & Platform::MouseState::left))
        follow(event.where);
}

void XYPadControl::onMouseUp(const CMouseEvent&)
{
    if (!dragging)
        return;
    dragging = false;
    if (TSFVstEditor* editor = getEditor(); editor && editor->getTSFEffect())
    {
        editor->getTSFEffect()->endEdit(parameterOf(0));
        editor->getTSFEffect()->endEdit(parameterOf(1));
    }
}

} // namespace Tessera
