/*
 * Maps between a value in [0, 1] and a handle position along one axis, for both orientations. A
 * press sets the value from the pointer and opens an edit; moves then follow either the absolute
 * position or the distance from a reference point, and the release closes the edit. Drawing and
 * hit mapping share travel(), which keeps the handle under the pointer.
 */
#include "gui/detail/TSFSliderBase.h"

#include "gui/TSFDrawContext.h"
#include "platform/gui/NativeWindow.h"

#include <algorithm>
#include <cmath>

namespace Tessera::detail
{

namespace MS = Platform::MouseState;

TSFSliderBase::TSFSliderBase(const CRect& size, int tag, TSFBitmapPtr handle, bool horizontal,
                             unsigned style)
    : CControl(size, nullptr, tag), handle(std::move(handle)), horizontal(horizontal), style(style)
{
    setListener(this);
}

int TSFSliderBase::travel() const
{
    const CRect& r = getViewSize();
    const int handleSize = handle ? (horizontal ? handle->width() : handle->height()) : 0;
    // At least 1, because the result is a divisor; a view no longer than its handle would
    // otherwise give zero or less.
    return std::max(1, (horizontal ? r.width() : r.height()) - handleSize);
}

CRect TSFSliderBase::handleRect() const
{
    const CRect& r = getViewSize();
    const int w = handle ? handle->width() : 0, h = handle ? handle->height() : 0;
    // With a travel of 100, value 0.75 gives offset 75 when growing with the coordinate and 25
    // otherwise.
    const int offset =
        int(std::lround((style & growsWithCoordinate ? value : 1.0f - value) * travel()));
    return horizontal ? CRect::at(r.left + offset, r.top + (r.height() - h) / 2, w, h)
                      : CRect::at(r.left + (r.width() - w) / 2, r.top + offset, w, h);
}

void TSFSliderBase::draw(TSFDrawContext& context)
{
    if (handle && getParameter())
        context.drawBitmap(*handle, handleRect(), {0, 0}, true);
}

float TSFSliderBase::absoluteValue(int pointer) const
{
    const CRect& r = getViewSize();
    const int handleSize = handle ? (horizontal ? handle->width() : handle->height()) : 0;
    const int minimum = horizontal ? r.left : r.top;
    const int maximum = horizontal ? r.right : r.bottom;
    // Half the handle is subtracted so that its centre, not its edge, meets the pointer: in a view
    // from 0 to 110 with a 10 pixel handle, pointer 80 gives 0.75.
    const float position = style & growsWithCoordinate
                               ? float(pointer - minimum) - handleSize / 2.0f
                               : float(maximum - pointer) - handleSize / 2.0f;
    return std::clamp(position / float(travel()), 0.0f, 1.0f);
}

bool TSFSliderBase::onMouseDown(const CMouseEvent& event)
{
    if (handleMouse(nullptr, event) != 0 || !(event.buttons & MS::left))
        return false;
    beginEdit();
    dragging = true;
    relative = (event.buttons & MS::alt) != 0;
    // The press itself is absolute even with Alt held; only the moves after it are relative.
    setValue(absoluteValue(along(event.where)));
    startValue = value;
    startPointer = along(event.where);
    altAtReference = (event.buttons & MS::alt) != 0;
    reportChange();
    setDirty();
    return true;
}

void TSFSliderBase::onMouseMoved(const CMouseEvent& event)
{
    if (!dragging || !(event.buttons & MS::left))
        return;
    const int pointer = along(event.where);
    const bool alt = (event.buttons & MS::alt) != 0;
    if (alt != altAtReference)
    {
        // From here on the drag is relative to where the value was, so that neither
        // pressing nor releasing Alt makes the handle jump to the pointer.
        startValue = value;
        startPointer = pointer;
        altAtReference = alt;
        relative = true;
    }
    float next;
    if (relative)
    {
        const int distance =
            style & growsWithCoordinate ? pointer - startPointer : startPointer - pointer;
        // With a travel of 100, a move of 50 pixels changes the value by 0.5, or by 0.1 with Alt.
        next = std::clamp(startValue + distance / (travel() * (alt ? 5.0f : 1.0f)), 0.0f, 1.0f);
    }
    else
        next = absoluteValue(pointer);
    if (next != value)
    {
        setValue(next);
        reportChange();
        setDirty();
    }
}

void TSFSliderBase::onMouseUp(const CMouseEvent&)
{
    // A release without a drag is ignored, so endEdit is called only after a beginEdit.
    if (!dragging)
        return;
    dragging = false;
    endEdit();
}

} // namespace Tessera::detail
