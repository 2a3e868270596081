/*
 * Steps a parameter through its integer states with a press, move and release. The press opens an
 * edit and sets held, moves only update inside, and the release closes the edit. No value is set
 * before a release inside, so currentFrame works out the preview from nextState.
 */
#include "gui/TSFMultiStateButton.h"

#include "params/TSFParameterBase.h"
#include "platform/gui/NativeWindow.h"

#include <algorithm>

namespace Tessera
{

TSFMultiStateButton::TSFMultiStateButton(const CRect& size, int tag, TSFBitmapPtr strip, int states)
    : TSFAnimKnob(size, tag, std::move(strip), states)
{
}

int TSFMultiStateButton::nextState() const
{
    const TSFParameterBase* p = getParameter();
    if (!p)
        return 0;
    const int next = p->getPlainRounded() + 1;
    // With a range of 0 to 2, state 2 gives 3, which is over the maximum and wraps to 0.
    return next > p->getMaxRounded() ? p->getMinRounded() : next;
}

float TSFMultiStateButton::normalisedOf(int state) const
{
    const TSFParameterBase* p = getParameter();
    if (!p || p->getMax() == p->getMin())
        return 0.0f;
    return float((state - p->getMin()) / (p->getMax() - p->getMin()));
}

int TSFMultiStateButton::currentFrame() const
{
    const TSFParameterBase* p = getParameter();
    // Frames count from the parameter's minimum. The clamp covers a strip with fewer frames than
    // there are states.
    if (held && inside && p)
        return std::clamp(nextState() - p->getMinRounded(), 0, frameCount() - 1);
    return TSFAnimKnob::currentFrame();
}

bool TSFMultiStateButton::onMouseDown(const CMouseEvent& event)
{
    if (handleMouse(nullptr, event) != 0 || !(event.buttons & Platform::MouseState::left))
        return false;
    beginEdit();
    held = inside = true;
    setDirty();
    return true;
}

void TSFMultiStateButton::onMouseMoved(const CMouseEvent& event)
{
    if (!held)
        return;
    const bool now = getViewSize().pointInside(event.where);
    if (now != inside)
    {
        inside = now;
        setDirty();
    }
}

void TSFMultiStateButton::onMouseUp(const CMouseEvent& event)
{
    if (!held)
        return;
    // Cleared before the value changes, or currentFrame would preview the state after the new one.
    held = false;
    const bool releasedInside = getViewSize().pointInside(event.where);
    if (releasedInside)
    {
        setValue(normalisedOf(nextState()));
        reportChange();
    }
    setDirty();
    endEdit();
    // Runs after endEdit, so an override can open an edit of its own.
    if (releasedInside)
        afterRelease(event);
}

} // namespace Tessera
