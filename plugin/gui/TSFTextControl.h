#pragma once

#include "gui/CControl.h"
#include "gui/TSFBitmap.h"
#include "gui/TSFControl.h"
#include "platform/gui/Canvas.h"

#include <string>

namespace Tessera
{

/** A value read-out: the parameter's display text over a background, editable by a
    vertical drag (100 pixels for the whole range, or one pixel per plain unit with
    `plainRangeDrag`; Alt drags five times finer, without a jump when Alt changes). */
class TSFTextControl : public CControl, public TSFControl
{
public:
    /** Option bits. */
    static constexpr unsigned transparentText = 1;
    /** The background is a whole-editor picture: the part at the control's position. */
    static constexpr unsigned fullBackground = 2;
    static constexpr unsigned glyphsSideBySide = 4;
    static constexpr unsigned plainRangeDrag = 16;

    TSFTextControl(const CRect& size, int tag, TSFBitmapPtr background, unsigned options,
                   Platform::Canvas::Align align = Platform::Canvas::Align::centre);

    void setFont(double size, std::uint32_t colour, bool bold = false);
    void setUnitShown(bool state) { unitShown = state; }
    void setTextOffset(CPoint offset) { textOffset = offset; }
    void setInverted(bool state) { inverted = state; }
    /** Drags through the process-wide value curve (set with setValueCurve). */
    void setUseValueCurve(bool state) { useCurve = state; }
    /** The curve all text controls share: scale a, exponent b. */
    static void setValueCurve(double a, double b);
    /** position = log2(k v + 1) / b * a and back, k = 2^b - 1. */
    static double curveForward(double value);
    static double curveBack(double position);

    void draw(TSFDrawContext& context) override;
    bool onMouseDown(const CMouseEvent& event) override;
    void onMouseMoved(const CMouseEvent& event) override;
    void onMouseUp(const CMouseEvent& event) override;

    /** Pixels for the whole range of a drag. */
    float dragRange() const;
    bool isDragging() const { return dragging; }

protected:
    /** The part of the background behind the control. */
    void drawBackground(TSFDrawContext& context);
    /** The text shown: the value text, with the unit when switched on. */
    virtual std::string shownText() const;
    unsigned getOptions() const { return options; }

private:
    void endDrag();

    TSFBitmapPtr background;
    unsigned options;
    Platform::Canvas::Align align;
    double fontSize = 11.0;
    std::uint32_t colour = 0xFFE6EDF3;
    bool bold = false;
    bool unitShown = false;
    CPoint textOffset;
    bool inverted = false;
    bool useCurve = false;

    bool dragging = false;
    bool altAtReference = false;
    int startY = 0;
    int lastY = 0;
    double startValue = 0.0;
};

} // namespace Tessera
