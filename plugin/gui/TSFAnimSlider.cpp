/*
 * Sets the value from where the pointer lies along the active area, not from how far it has moved.
 * A left press that the shared mouse handling lets through opens an edit and takes effect at once;
 * moves follow while the left button is down, and the release closes the edit.
 */
#include "gui/TSFAnimSlider.h"

#include "params/TSFParameterBase.h"
#include "platform/gui/NativeWindow.h"

#include <algorithm>
#include <cmath>

namespace Tessera
{

TSFAnimSlider::TSFAnimSlider(const CRect& size, int tag, TSFBitmapPtr strip, int positions,
                             bool vertical)
    : TSFAnimKnob(size, tag, std::move(strip), positions), active(size), vertical(vertical)
{
}

bool TSFAnimSlider::onMouseDown(const CMouseEvent& event)
{
    if (handleMouse(nullptr, event) != 0 || !(event.buttons & Platform::MouseState::left))
        return false;
    beginEdit();
    held = true;
    follow(event);
    return true;
}

void TSFAnimSlider::onMouseMoved(const CMouseEvent& event)
{
    if (held && (event.buttons & Platform::MouseState::left))
        follow(event);
}

void TSFAnimSlider::onMouseUp(const CMouseEvent&)
{
    if (held)
    {
        held = false;
        endEdit();
    }
}

void TSFAnimSlider::follow(const CMouseEvent& event)
{
    const TSFParameterBase* p = getParameter();
    if (!p)
        return;
    // At least 1, because the distance is divided by it.
    const int length = std::max(1, vertical ? active.height() : active.width());
    const int distance =
        std::clamp(vertical ? event.where.y - active.top : event.where.x - active.left, 0, length);
    const double f = double(distance) / length;
    // Rounds to a whole step above the minimum of a whole-numbered range: for 0 to 4 over 100
    // pixels, pixel 30 gives 1.2, so plain value 1 and normalised 0.25.
    const double plain = std::floor(f * (p->getMax() - p->getMin()) + p->getMin() + 0.5);
    const float next = p->getMax() == p->getMin()
                           ? 0.0f
                           : float((plain - p->getMin()) / (p->getMax() - p->getMin()));
    if (next != value)
    {
        setValue(next);
        reportChange();
        setDirty();
    }
}

} // namespace Tessera
