#pragma once

#include "gui/TSFTextControl.h"

namespace Tessera
{

/** A read-out that appears for a time after each change of its value and then leaves
    only the background; it takes the mouse only while shown. */
class TimeoutTextCtrl : public TSFTextControl
{
public:
    TimeoutTextCtrl(const CRect& size, int tag, TSFBitmapPtr background, unsigned options,
                    unsigned long timeoutMs);

    /** Starts the time-out on a new value; hides the read-out once it passed. */
    void idle(unsigned long nowMs) override;
    void draw(TSFDrawContext& context) override;
    bool onMouseDown(const CMouseEvent& event) override;
    bool isShowing() const { return showing; }

private:
    unsigned long timeoutMs;
    unsigned long deadline = 0;
    bool showing = false;
    float seenValue = -1.0f;
};

} // namespace Tessera
