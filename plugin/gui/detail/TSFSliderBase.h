#pragma once

#include "gui/CControl.h"
#include "gui/TSFBitmap.h"
#include "gui/TSFControl.h"

namespace Tessera::detail
{

/** What the horizontal and vertical sliders share: a handle bitmap drawn transparently
    over the background at the value's position; a press puts the handle's centre under
    the pointer and a drag keeps it there; Alt moves five times finer from where the value
    was, and after Alt was pressed or released the drag stays relative (no jump). */
class TSFSliderBase : public CControl, public TSFControl
{
public:
    /** Style bit: the value grows with the coordinate (left to right, top to bottom). */
    static constexpr unsigned growsWithCoordinate = 1u << 8;

    TSFSliderBase(const CRect& size, int tag, TSFBitmapPtr handle, bool horizontal, unsigned style);

    void draw(TSFDrawContext& context) override;
    bool onMouseDown(const CMouseEvent& event) override;
    void onMouseMoved(const CMouseEvent& event) override;
    void onMouseUp(const CMouseEvent& event) override;

    /** Pixels the handle travels over the whole range. */
    int travel() const;
    /** The handle's rectangle for the current value. */
    CRect handleRect() const;

private:
    int along(const CPoint& p) const { return horizontal ? p.x : p.y; }
    float absoluteValue(int pointer) const;

    TSFBitmapPtr handle;
    bool horizontal;
    unsigned style;
    bool dragging = false;
    bool altAtReference = false;
    bool relative = false;
    int startPointer = 0;
    float startValue = 0.0f;
};

} // namespace Tessera::detail
