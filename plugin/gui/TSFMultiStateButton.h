#pragma once

#include "gui/TSFAnimKnob.h"

namespace Tessera
{

/** A button that steps through the integer states of its parameter, one frame of its
    strip per state: a press shows the next state while the pointer stays inside, a release
    inside takes it (after the maximum comes the minimum), a release outside changes
    nothing. */
class TSFMultiStateButton : public TSFAnimKnob
{
public:
    TSFMultiStateButton(const CRect& size, int tag, TSFBitmapPtr strip, int states);

    bool onMouseDown(const CMouseEvent& event) override;
    void onMouseMoved(const CMouseEvent& event) override;
    void onMouseUp(const CMouseEvent& event) override;
    int currentFrame() const override;

    /** The state after the parameter's current one. */
    int nextState() const;

protected:
    /** Runs after a release inside has set the new state. */
    virtual void afterRelease(const CMouseEvent&) {}
    /** The normalised value of a plain state. */
    float normalisedOf(int state) const;

private:
    bool held = false;
    bool inside = false;
};

} // namespace Tessera
