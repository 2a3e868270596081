#pragma once

#include "gui/CControl.h"
#include "gui/TSFBitmap.h"
#include "gui/TSFControl.h"

namespace Tessera
{

/** A control drawn as one frame of a bitmap strip (frames stacked top to bottom); the
    frame follows the value. Dragging up or down changes the value (100 pixels for the
    whole range). */
class TSFAnimKnob : public CControl, public TSFControl
{
public:
    TSFAnimKnob(const CRect& size, int tag, TSFBitmapPtr strip, int frames);

    void draw(TSFDrawContext& context) override;
    bool onMouseDown(const CMouseEvent& event) override;
    void onMouseMoved(const CMouseEvent& event) override;
    void onMouseUp(const CMouseEvent& event) override;

    int frameCount() const { return frames; }
    /** The frame for the current value. */
    virtual int currentFrame() const;

protected:
    void drawFrame(TSFDrawContext& context, int frame);

private:
    TSFBitmapPtr strip;
    int frames;
    bool dragging = false;
    int startY = 0;
    float startValue = 0.0f;
};

} // namespace Tessera
