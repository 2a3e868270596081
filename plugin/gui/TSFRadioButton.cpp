/*
 * Turns mouse presses into parameter changes in one of four modes and draws the matching half of
 * its bitmap. A press opens an edit and the release closes it, with the pressed flag pairing the
 * two. Choice and bit read their state from the parameter, while toggle and momentary read the
 * control's own value.
 */
#include "gui/TSFRadioButton.h"

#include "gui/TSFDrawContext.h"
#include "params/TSFParameterBase.h"
#include "platform/gui/NativeWindow.h"

namespace Tessera
{

TSFRadioButton::TSFRadioButton(const CRect& size, int tag, TSFBitmapPtr bitmap, Mode mode,
                               int ownValue)
    : CControl(size, nullptr, tag), bitmap(std::move(bitmap)), mode(mode), ownValue(ownValue)
{
    setListener(this);
}

bool TSFRadioButton::isOn() const
{
    const TSFParameterBase* p = getParameter();
    switch (mode)
    {
    case choice:
        return p && p->getPlainRounded() == ownValue;
    case bit:
        return p && (p->getPlainRounded() & ownValue) != 0;
    default:
        return value >= 0.5f;
    }
}

void TSFRadioButton::draw(TSFDrawContext& context)
{
    if (!bitmap || !getParameter())
        return;
    // The on image starts at half the bitmap's height: in a 40 pixel bitmap, off is drawn from row
    // 0 and on from row 20, and at most 20 rows are drawn.
    const int half = bitmap->height() / 2;
    const CRect& r = getViewSize();
    context.drawBitmap(*bitmap, CRect::at(r.left, r.top, r.width(), std::min(r.height(), half)),
                       {0, isOn() ? half : 0}, true);
}

bool TSFRadioButton::onMouseDown(const CMouseEvent& event)
{
    if (handleMouse(nullptr, event) != 0 || !(event.buttons & Platform::MouseState::left))
        return false;
    TSFParameterBase* p = getParameter();
    beginEdit();
    pressed = true;
    switch (mode)
    {
    case toggle:
        setValue(value < 0.5f ? 1.0f : 0.0f);
        reportChange();
        break;
    case momentary:
        // Not reported yet; only the return to 0 on release is.
        setValue(1.0f);
        break;
    case choice:
        p->setPlainAndGet(ownValue);
        // Takes the value back from the parameter, so the control holds the normalized form of
        // what was stored.
        setValue(p->getNormalized());
        reportChange();
        break;
    case bit:
    {
        const int plain = p->getPlainRounded();
        // Sets the whole mask unless all of its bits are set already: with mask 2, plain 5 becomes
        // 7 and the next press makes it 5 again. Other bits are kept.
        p->setPlainAndGet((plain & ownValue) != ownValue ? (plain | ownValue)
                                                         : (plain & ~ownValue));
        setValue(p->getNormalized());
        reportChange();
        break;
    }
    }
    setDirty();
    return true;
}

void TSFRadioButton::onMouseUp(const CMouseEvent&)
{
    // A release without an accepted press must not close an edit that was never opened.
    if (!pressed)
        return;
    pressed = false;
    if (mode == momentary)
    {
        setValue(0.0f);
        reportChange();
        setDirty();
    }
    endEdit();
}

} // namespace Tessera
