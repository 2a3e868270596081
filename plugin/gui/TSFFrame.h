#pragma once

#include "gui/CFrame.h"

#include <functional>

namespace Tessera
{

/** The editor's top view: the background bitmap (drawn transparently when that switch
    is on) and the support-menu gesture: a left click with Shift, Control and Alt opens
    the support menu when the effect allows it; otherwise the click is an ordinary one.

    The whole editor is always drawn into a picture in memory first and then shown, so
    the offscreen switch is kept only as the frame's state. */
class TSFFrame : public CFrame
{
public:
    /** Shows the support menu at an editor point; false when the effect does not allow
        it (the click then goes to the views). */
    using SupportMenu = std::function<bool(CPoint where)>;

    TSFFrame(const CRect& size, TSFBitmapPtr background, SupportMenu supportMenu);

    bool onMouseDown(const CMouseEvent& event) override;

    void setTransparentBackground(bool state) { transparent = state; }
    bool getTransparentBackground() const { return transparent; }
    void setOffscreen(bool state) { offscreenMode = state; }
    bool getOffscreen() const { return offscreenMode; }

protected:
    void drawBackground(TSFDrawContext& context, const CRect& r) override;

private:
    SupportMenu supportMenu;
    bool transparent = false;
    bool offscreenMode = true;
};

} // namespace Tessera
