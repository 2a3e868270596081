#pragma once

#include "gui/CControlListener.h"
#include "gui/CView.h"

namespace Tessera
{

/** A view with a value 0.0-1.0 and a tag (the parameter index). It is dirty whenever its
    value differs from the one last drawn (the old value); setting the old value to -1
    forces a redraw. */
class CControl : public CView
{
public:
    CControl(const CRect& size, CControlListener* listener, int tag)
        : CView(size), listener(listener), tag(tag)
    {
    }

    virtual void setValue(float v) { value = v; }
    float getValue() const { return value; }
    void setOldValue(float v) { oldValue = v; }
    float getOldValue() const { return oldValue; }
    int getTag() const { return tag; }
    void setListener(CControlListener* l) { listener = l; }
    CControlListener* getListener() const { return listener; }
    /** The value change of one wheel step. */
    void setWheelInc(float inc) { wheelInc = inc; }
    float getWheelInc() const { return wheelInc; }

    /** Tells the listener that the value changed. */
    void reportChange(TSFDrawContext* context = nullptr)
    {
        if (listener)
            listener->valueChanged(context, this);
    }

    bool isDirty() const override { return value != oldValue || CView::isDirty(); }
    void setDirty(bool state = true) override
    {
        CView::setDirty(state);
        if (!state)
            oldValue = value;
        else
            oldValue = -1.0f;
    }

    /** Wheel: one step of wheelInc per notch, reported. */
    bool onWheel(const CMouseEvent&, int steps) override;

protected:
    float value = 0.0f;
    float oldValue = -1.0f;
    float wheelInc = 0.1f;

private:
    CControlListener* listener;
    int tag;
};

} // namespace Tessera
