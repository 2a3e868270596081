/*
 * Draws a push button that steps its parameter once per press. Mouse down opens an edit, steps the
 * parameter, copies the result into the control and reports it; mouse up closes the edit. The
 * pressed flag pairs the two and selects the half of the image, while the lit flag selects the
 * bitmap.
 */
#include "resonaut/LevelButton.h"

#include "gui/TSFDrawContext.h"
#include "params/TSFParameterBase.h"
#include "platform/gui/NativeWindow.h"

namespace Tessera
{

LevelButton::LevelButton(const CRect& size, int tag, TSFBitmapPtr normal, TSFBitmapPtr litImage,
                         int step)
    : CControl(size, nullptr, tag), normalBitmap(std::move(normal)), litBitmap(std::move(litImage)),
      step(step)
{
    setListener(this);
    setDoubleClick(0); // quick presses are steps, not a value entry
}

void LevelButton::setLit(bool state)
{
    if (state != lit)
    {
        lit = state;
        setDirty();
    }
}

void LevelButton::draw(TSFDrawContext& context)
{
    const TSFBitmapPtr& bitmap = lit ? litBitmap : normalBitmap;
    if (!bitmap)
        return;
    const int half = bitmap->height() / 2;
    const CRect& r = getViewSize();
    context.drawBitmap(*bitmap, CRect::at(r.left, r.top, r.width(), half), {0, pressed ? half : 0},
                       true);
}

bool LevelButton::onMouseDown(const CMouseEvent& event)
{
    // Leaves before an edit is opened, so a refused press needs no matching endEdit.
    if (handleMouse(nullptr, event) != 0 || !(event.buttons & Platform::MouseState::left))
        return false;
    TSFParameterBase* p = getParameter();
    beginEdit();
    if (step > 0)
        p->increment();
    else
        p->decrement();
    // The step is made on the parameter, and the control's own value follows it before the change
    // is reported.
    setValue(p->getNormalized());
    reportChange();
    pressed = true;
    setDirty();
    return true;
}

void LevelButton::onMouseUp(const CMouseEvent&)
{
    // A release without an accepted press must not close an edit that was never opened.
    if (!pressed)
        return;
    pressed = false;
    setDirty();
    endEdit();
}

} // namespace Tessera
