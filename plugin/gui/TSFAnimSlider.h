#pragma once

#include "gui/TSFAnimKnob.h"

namespace Tessera
{

/** A multi-position switch: one frame per position; while the left button is held the
    pointer's place along the active area (the whole control unless set) chooses the
    position. */
class TSFAnimSlider : public TSFAnimKnob
{
public:
    TSFAnimSlider(const CRect& size, int tag, TSFBitmapPtr strip, int positions, bool vertical);

    void setActiveRect(const CRect& r) { active = r; }
    bool onMouseDown(const CMouseEvent& event) override;
    void onMouseMoved(const CMouseEvent& event) override;
    void onMouseUp(const CMouseEvent& event) override;

private:
    void follow(const CMouseEvent& event);

    CRect active;
    bool vertical;
    bool held = false;
};

} // namespace Tessera
