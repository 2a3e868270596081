#pragma once

#include "gui/TSFBitmap.h"
#include "gui/TSFMultiControl.h"

namespace Tessera
{

/** An X-Y pad: the handle over the pad area at (x value, y value), y growing upwards;
    a press puts the handle's centre under the pointer and a drag moves it (held inside
    the pad). Value 0 is the x parameter (the tag), value 1 the y parameter. */
class XYPadControl : public TSFMultiControl
{
public:
    XYPadControl(CPoint topLeft, int xParameter, int yParameter, TSFBitmapPtr area,
                 TSFBitmapPtr handle);

    void draw(TSFDrawContext& context) override;
    bool onMouseDown(const CMouseEvent& event) override;
    void onMouseMoved(const CMouseEvent& event) override;
    void onMouseUp(const CMouseEvent& event) override;

    /** The handle's rectangle for the current values. */
    CRect handleRect() const;

private:
    void follow(CPoint where);

    TSFBitmapPtr area;
    TSFBitmapPtr handle;
    bool dragging = false;
};

/** The filter's pad: cut-off across, resonance up. */
class FilterControl : public XYPadControl
{
public:
    using XYPadControl::XYPadControl;
};

/** The overdrive's pad: damping across, drive up. */
class DriveControl : public XYPadControl
{
public:
    using XYPadControl::XYPadControl;
};

} // namespace Tessera
