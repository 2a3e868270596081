/*
 * Draws a parameter's text and lets a vertical drag edit it. The press records a reference value
 * and height, and each move computes the new value from that reference instead of adding small
 * steps. With the curve on, the reference is a curve position and the result is mapped back to a
 * normalized value. The curve's two numbers are shared by all text controls.
 */
#include "gui/TSFTextControl.h"

#include "gui/TSFDrawContext.h"
#include "params/TSFParameterBase.h"
#include "platform/gui/NativeWindow.h"

#include <algorithm>
#include <cmath>

namespace Tessera
{
namespace
{

namespace MS = Platform::MouseState;

// The shared value curve (user-interface thread only).
double curveScale = 1.0;
double curveExponent = 1.0;

} // namespace

TSFTextControl::TSFTextControl(const CRect& size, int tag, TSFBitmapPtr background,
                               unsigned options, Platform::Canvas::Align align)
    : CControl(size, nullptr, tag), background(std::move(background)), options(options),
      align(align)
{
    setListener(this);
}

void TSFTextControl::setFont(double size, std::uint32_t c, bool b)
{
    fontSize = size;
    colour = c;
    bold = b;
}

// Takes effect at once for each control that drags through the curve.
void TSFTextControl::setValueCurve(double a, double b)
{
    curveScale = a;
    curveExponent = b;
}

// The exponent and the scale must not be 0, as this pair divides by them. With scale 100 and
// exponent 3, k is 7: value 1 gives log2(8) / 3 * 100 = 100, and position 50 goes back to about
// 0.26.
double TSFTextControl::curveForward(double value)
{
    const double k = std::exp2(curveExponent) - 1.0;
    return std::log2(k * value + 1.0) / curveExponent * curveScale;
}

double TSFTextControl::curveBack(double position)
{
    const double k = std::exp2(curveExponent) - 1.0;
    return (std::exp2(position * curveExponent / curveScale) - 1.0) / k;
}

void TSFTextControl::drawBackground(TSFDrawContext& context)
{
    const CRect& r = getViewSize();
    if (!background)
        return;
    const CPoint source = (options & fullBackground) ? CPoint{r.left, r.top} : CPoint{0, 0};
    context.drawBitmap(*background, r, source, false);
}

std::string TSFTextControl::shownText() const
{
    std::string text = getValueText();
    if (unitShown)
        if (const TSFParameterBase* p = getParameter())
            text += p->getUnit();
    return text;
}

void TSFTextControl::draw(TSFDrawContext& context)
{
    drawBackground(context);
    if (!getParameter())
        return;
    CRect r = getViewSize();
    // Only the text moves by the offset; the fill below keeps the control's own rectangle.
    r.left += textOffset.x;
    r.right += textOffset.x;
    r.top += textOffset.y;
    r.bottom += textOffset.y;
    if (!(options & transparentText) && !background)
        context.fillRect(getViewSize(), 0xFF101318);
    context.drawText(shownText(), r, colour, fontSize, align, bold);
}

float TSFTextControl::dragRange() const
{
    // A range of -24..12 gives 36 pixels. The lower limit of 1 keeps the divisor in onMouseMoved
    // above 0 for an empty range.
    if (options & plainRangeDrag)
        if (const TSFParameterBase* p = getParameter())
            return float(std::max(1.0, p->getMax() - p->getMin()));
    return 100.0f;
}

bool TSFTextControl::onMouseDown(const CMouseEvent& event)
{
    if (handleMouse(nullptr, event) != 0)
        return false;
    // A second press during a drag is refused, so the edit is begun once.
    if (!(event.buttons & MS::left) || dragging)
        return false;
    const TSFParameterBase* p = getParameter();
    beginEdit();
    startValue = p ? p->getNormalized() : value;
    if (useCurve)
        startValue = curveForward(startValue);
    startY = lastY = event.where.y;
    altAtReference = (event.buttons & MS::alt) != 0;
    dragging = true;
    return true;
}

void TSFTextControl::onMouseMoved(const CMouseEvent& event)
{
    if (!dragging)
        return;
    // The button is already up, so the release went unnoticed; the edit is closed here instead.
    if (!(event.buttons & MS::left))
    {
        endDrag();
        return;
    }
    const bool alt = (event.buttons & MS::alt) != 0;
    // Takes the current value and height as the new reference. Otherwise the distance already
    // covered would be scaled anew and the value would jump.
    if (alt != altAtReference)
    {
        startValue = useCurve ? curveForward(value) : value;
        startY = event.where.y;
        altAtReference = alt;
    }
    // Sideways moves report nothing.
    if (event.where.y == lastY)
        return;
    lastY = event.where.y;
    // Screen heights grow downwards, so moving up gives a positive distance unless inverted. Over
    // 100 pixels, 10 pixels up add 0.1, or 0.02 with Alt.
    double distance = inverted ? event.where.y - startY : startY - event.where.y;
    if (alt)
        distance *= 0.2;
    const double next =
        useCurve ? curveBack(startValue + distance) : startValue + distance / dragRange();
    // Only the result is limited, not the distance: pulled 30 pixels past an end, the mouse must
    // come back those 30 before the value moves.
    setValue(float(std::clamp(next, 0.0, 1.0)));
    reportChange();
    setDirty();
}

void TSFTextControl::onMouseUp(const CMouseEvent&)
{
    endDrag();
}

void TSFTextControl::endDrag()
{
    // Reached from both a release and a move without the button; the flag lets only the first
    // close the edit.
    if (!dragging)
        return;
    dragging = false;
    endEdit();
}

} // namespace Tessera
