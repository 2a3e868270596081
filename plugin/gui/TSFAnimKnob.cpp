/*
 * Draws a control as one frame cut from a vertical strip and turns vertical dragging into value
 * changes. A left press that the shared mouse handling lets through opens an edit and stores the
 * starting point; moves are measured from that point, and the release closes the edit.
 */
#include "gui/TSFAnimKnob.h"

#include "gui/TSFDrawContext.h"
#include "platform/gui/NativeWindow.h"

#include <algorithm>
#include <cmath>

namespace Tessera
{

TSFAnimKnob::TSFAnimKnob(const CRect& size, int tag, TSFBitmapPtr strip, int frames)
    : CControl(size, nullptr, tag), strip(std::move(strip)), frames(std::max(1, frames))
{
    // Set here because the TSFControl part, which is the listener, is constructed after CControl.
    setListener(this);
}

int TSFAnimKnob::currentFrame() const
{
    // Rounds to the nearest frame: with 11 frames, 0.25 gives 2.5 and so frame 3.
    return std::clamp(int(std::lround(value * float(frames - 1))), 0, frames - 1);
}

void TSFAnimKnob::drawFrame(TSFDrawContext& context, int frame)
{
    if (!strip)
        return;
    const int frameHeight = strip->height() / frames;
    const CRect& r = getViewSize();
    context.drawBitmap(*strip,
                       CRect::at(r.left, r.top, std::min(r.width(), strip->width()),
                                 std::min(r.height(), frameHeight)),
                       {0, frame * frameHeight}, true);
}

void TSFAnimKnob::draw(TSFDrawContext& context)
{
    if (getParameter())
        drawFrame(context, currentFrame());
}

bool TSFAnimKnob::onMouseDown(const CMouseEvent& event)
{
    if (handleMouse(nullptr, event) != 0 || !(event.buttons & Platform::MouseState::left))
        return false;
    beginEdit();
    dragging = true;
    startY = event.where.y;
    startValue = value;
    return true;
}

void TSFAnimKnob::onMouseMoved(const CMouseEvent& event)
{
    if (!dragging)
        return;
    // y grows downwards, so 30 pixels up from 0.5 gives 0.8. Working from the press keeps rounding
    // from adding up over many moves.
    const float next = std::clamp(startValue + float(startY - event.where.y) / 100.0f, 0.0f, 1.0f);
    if (next != value)
    {
        setValue(next);
        reportChange();
        setDirty();
    }
}

void TSFAnimKnob::onMouseUp(const CMouseEvent&)
{
    if (dragging)
    {
        dragging = false;
        endEdit();
    }
}

} // namespace Tessera
