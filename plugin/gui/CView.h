#pragma once

#include "gui/CGeometry.h"

namespace Tessera
{

class CFrame;
class TSFDrawContext;

/** A pointer event in editor coordinates: buttons and modifiers (Platform::MouseState
    bits) after the event, and its time in milliseconds. */
struct CMouseEvent
{
    CPoint where;
    unsigned buttons = 0;
    unsigned long timeMs = 0;
};

/** A rectangle of the editor that draws itself and may take the mouse. The frame owns its
    views, draws the dirty ones at idle time (over the background behind them) and sends
    a view every pointer event from a press inside it until the release.
    Thread: the host's user-interface thread. */
class CView
{
public:
    explicit CView(const CRect& size) : size(size) {}
    virtual ~CView() = default;
    CView(const CView&) = delete;
    CView& operator=(const CView&) = delete;

    virtual void draw(TSFDrawContext& context) = 0;

    /** A press inside the view; true keeps the following moves and the release. */
    virtual bool onMouseDown(const CMouseEvent&) { return false; }
    virtual void onMouseMoved(const CMouseEvent&) {}
    virtual void onMouseUp(const CMouseEvent&) {}
    /** Wheel steps (+ up, - down); true when used. */
    virtual bool onWheel(const CMouseEvent&, int) { return false; }

    /** Regular call from the frame's idle, before drawing (time-outs, animation). */
    virtual void idle(unsigned long) {}

    virtual bool isDirty() const { return dirty; }
    virtual void setDirty(bool state = true) { dirty = state; }
    /** The area the view draws; the frame repaints the background there first. */
    const CRect& getViewSize() const { return size; }
    void setViewSize(const CRect& r) { size = r; }

    void setFrame(CFrame* owner) { frame = owner; }
    CFrame* getFrame() const { return frame; }

private:
    CRect size;
    CFrame* frame = nullptr;
    bool dirty = true;
};

} // namespace Tessera
