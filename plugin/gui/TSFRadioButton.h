#pragma once

#include "gui/CControl.h"
#include "gui/TSFBitmap.h"
#include "gui/TSFControl.h"

namespace Tessera
{

/** An on/off button; its bitmap holds the off image above the on image. Modes: 0 toggle
    on press, 1 momentary (on while pressed, reported on release), 2 choice (the parameter
    takes the button's own value), 3 bit (the button's value is a mask that the press sets
    or clears). */
class TSFRadioButton : public CControl, public TSFControl
{
public:
    enum Mode
    {
        toggle = 0,
        momentary = 1,
        choice = 2,
        bit = 3
    };

    TSFRadioButton(const CRect& size, int tag, TSFBitmapPtr bitmap, Mode mode = toggle,
                   int ownValue = 0);

    void draw(TSFDrawContext& context) override;
    bool onMouseDown(const CMouseEvent& event) override;
    void onMouseUp(const CMouseEvent& event) override;
    /** Whether the on image is shown. */
    bool isOn() const;

private:
    TSFBitmapPtr bitmap;
    Mode mode;
    int ownValue;
    bool pressed = false;
};

} // namespace Tessera
