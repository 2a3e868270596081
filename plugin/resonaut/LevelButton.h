#pragma once

#include "gui/CControl.h"
#include "gui/TSFBitmap.h"
#include "gui/TSFControl.h"

namespace Tessera
{

/** A level button: each press moves its level parameter one step (+1 or -1 dB). Two
    bitmaps, normal and lit (the clip light), each with the released image above the
    pressed one. */
class LevelButton : public CControl, public TSFControl
{
public:
    LevelButton(const CRect& size, int tag, TSFBitmapPtr normal, TSFBitmapPtr lit, int step);

    void setLit(bool state);
    bool isLit() const { return lit; }

    void draw(TSFDrawContext& context) override;
    bool onMouseDown(const CMouseEvent& event) override;
    void onMouseUp(const CMouseEvent& event) override;

private:
    TSFBitmapPtr normalBitmap;
    TSFBitmapPtr litBitmap;
    int step;
    bool lit = false;
    bool pressed = false;
};

} // namespace Tessera
