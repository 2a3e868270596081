/*
 * Samples the value in idle and turns its changes into a timed showing flag, which draw and
 * onMouseDown obey.
 */
#include "gui/TimeoutTextCtrl.h"

namespace Tessera
{

TimeoutTextCtrl::TimeoutTextCtrl(const CRect& size, int tag, TSFBitmapPtr background,
                                 unsigned options, unsigned long timeoutMs)
    : TSFTextControl(size, tag, std::move(background), options), timeoutMs(timeoutMs)
{
}

void TimeoutTextCtrl::idle(unsigned long nowMs)
{
    if (value != seenValue)
    {
        seenValue = value;
        showing = true;
        // A further change while shown moves the deadline on: with a time-out of 500, a change
        // seen at 1000 hides at 1500.
        deadline = nowMs + timeoutMs;
        setDirty();
    }
    if (showing && nowMs >= deadline)
    {
        showing = false;
        setDirty();
    }
}

void TimeoutTextCtrl::draw(TSFDrawContext& context)
{
    if (showing)
        TSFTextControl::draw(context);
    else
        drawBackground(context);
}

bool TimeoutTextCtrl::onMouseDown(const CMouseEvent& event)
{
    return showing && TSFTextControl::onMouseDown(event);
}

} // namespace Tessera
