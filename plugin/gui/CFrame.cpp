/*
 * Keeps a full-size picture of the editor in memory, brings it up to date from the views and
 * copies changed areas to a native window. An idle call handles window events first, then the
 * views' time-outs, then drawing, so a view made dirty by the first two is shown in the same pass.
 * Presses and wheel steps search the views from last added to first, the reverse of the drawing
 * order, so the view painted on top gets them. Moves and releases skip that search and go to the
 * captured view.
 */
#include "gui/CFrame.h"

namespace Tessera
{

CFrame::CFrame(const CRect& size, TSFBitmapPtr background)
    : CView(size), background(std::move(background)),
      image(size.width(), size.height(), 0xFF000000), context(image)
{
}

CFrame::~CFrame()
{
    // The bare pointer goes first because it may point at a view about to be destroyed. The window
    // is released while the picture that windowExposed reads still exists.
    captured = nullptr;
    views.clear();
    window.reset();
}

bool CFrame::openWindow(void* parentHandle)
{
    window = Platform::NativeWindow::createChild(parentHandle, getViewSize().width(),
                                                 getViewSize().height(), *this);
    // A new window has shown nothing yet, so the next idle must present the whole picture even if
    // no view is dirty.
    everything = true;
    return window != nullptr;
}

CView* CFrame::addView(std::unique_ptr<CView> view)
{
    view->setFrame(this);
    view->setDirty(true);
    views.push_back(std::move(view));
    // The pointer stays valid when the vector grows, since only the owning pointers move; it ends
    // with removeAll or the frame.
    return views.back().get();
}

void CFrame::removeAll()
{
    captured = nullptr;
    views.clear();
    // The old views' pixels are still in the picture, and only a full redraw paints the background
    // over them.
    everything = true;
}

void CFrame::invalidateAll()
{
    everything = true;
}

void CFrame::idle(unsigned long nowMs)
{
    if (window)
        window->dispatchEvents();
    for (const auto& v : views)
        v->idle(nowMs);
    const CRect drawn = redrawDirty();
    if (window && !drawn.empty())
        window->present(image, drawn.pixels());
}

CRect CFrame::redrawDirty()
{
    CRect drawn;
    if (everything)
    {
        // Cleared before drawing, so an invalidateAll called while the views draw still counts for
        // the next idle.
        everything = false;
        draw(context);
        return CRect::at(0, 0, image.width(), image.height());
    }
    for (const auto& v : views)
    {
        if (!v->isDirty())
            continue;
        const CRect r = v->getViewSize();
        context.setClip(r);
        drawBackground(context, r);
        v->draw(context);
        v->setDirty(false);
        // The union is one rectangle around both areas: views at x 0 to 10 and 90 to 100 give 0 to
        // 100, so the pixels between them are presented too.
        drawn = drawn.united(r);
    }
    context.setClip({});
    return drawn.intersected(CRect::at(0, 0, image.width(), image.height()));
}

void CFrame::draw(TSFDrawContext& target)
{
    target.setClip({});
    drawBackground(target, CRect::at(0, 0, image.width(), image.height()));
    for (const auto& v : views)
    {
        target.setClip(v->getViewSize());
        v->draw(target);
        v->setDirty(false);
    }
    target.setClip({});
}

void CFrame::drawBackground(TSFDrawContext& target, const CRect& r)
{
    // The source point equals the target corner, so a patch behind one view lines up with the rest
    // of the background.
    if (background)
        target.drawBitmap(*background, r, {r.left, r.top}, false);
    else
        target.fillRect(r, 0xFF202020);
}

bool CFrame::onMouseDown(const CMouseEvent& event)
{
    for (auto it = views.rbegin(); it != views.rend(); ++it)
        if ((*it)->getViewSize().pointInside(event.where))
        {
            if ((*it)->onMouseDown(event))
                captured = it->get();
            // The topmost view uses up the press even when it declines the capture; views beneath
            // it are not tried.
            return true;
        }
    return false;
}

void CFrame::dispatchPointer(const Platform::PointerEvent& e)
{
    eventTime = e.time;
    const CMouseEvent event{{e.x, e.y}, e.state, e.time};
    switch (e.kind)
    {
    case Platform::PointerEvent::press:
        if (captured) // a second button while one is held: stays with the view
            return;
        onMouseDown(event);
        break;
    case Platform::PointerEvent::move:
        if (captured)
            captured->onMouseMoved(event);
        break;
    case Platform::PointerEvent::release:
        if (captured)
        {
            // With two buttons held, the first release still reaches the view but keeps the
            // capture, because the state has a button bit left. The pointer is copied since the
            // capture is cleared before the call.
            CView* view = captured;
            if ((e.state & Platform::MouseState::buttons) == 0)
                captured = nullptr;
            view->onMouseUp(event);
        }
        break;
    case Platform::PointerEvent::wheel:
        for (auto it = views.rbegin(); it != views.rend(); ++it)
            if ((*it)->getViewSize().pointInside(event.where))
            {
                (*it)->onWheel(event, e.button);
                break;
            }
        break;
    }
}

CPoint CFrame::toScreen(CPoint p) const
{
    if (window)
        window->toScreen(p.x, p.y);
    return p;
}

void CFrame::windowPointer(const Platform::PointerEvent& event)
{
    dispatchPointer(event);
}

void CFrame::windowExposed(const Platform::PixelRect& area)
{
    if (window)
        window->present(image, area);
}

} // namespace Tessera
