#pragma once

#include "gui/CView.h"
#include "gui/TSFBitmap.h"
#include "gui/TSFDrawContext.h"
#include "platform/gui/NativeWindow.h"

#include <memory>
#include <vector>

namespace Tessera
{

/** The editor's top view: owns the views, keeps the whole editor as a picture in memory
    (the background with every view drawn over it) and shows the parts that changed in
    its window. Without a window (tests, benchmarks) it draws all the same.

    Redraw: `idle` draws each dirty view over the background behind it and shows the union
    of what changed; an exposed window area is shown again from the picture.
    Thread: the host's user-interface thread. */
class CFrame : public CView, private Platform::NativeWindowListener
{
public:
    CFrame(const CRect& size, TSFBitmapPtr background);
    ~CFrame() override;

    /** Shows the editor inside the host's window; false when no window could be made. */
    bool openWindow(void* parentHandle);
    Platform::NativeWindow* getWindow() const { return window.get(); }
    /** The host destroyed its window under the editor. */
    bool windowGone() const { return window && window->isGone(); }

    /** Takes ownership; the view is drawn at the next idle. */
    CView* addView(std::unique_ptr<CView> view);
    /** Destroys every view. */
    void removeAll();
    const std::vector<std::unique_ptr<CView>>& getViews() const { return views; }

    /** Events from the window, time-outs, then drawing and showing what changed. */
    void idle(unsigned long nowMs) override;
    /** Draws the dirty views now (idle without window events and time-outs); answers the
        area drawn. */
    CRect redrawDirty();
    /** Everything is drawn again at the next idle. */
    void invalidateAll();

    /** The picture of the whole editor. */
    const Platform::PixelImage& getImage() const { return image; }
    TSFDrawContext& getContext() { return context; }
    const TSFBitmapPtr& getBackground() const { return background; }

    void draw(TSFDrawContext& context) override;
    /** Pointer events in editor coordinates: a press goes to the topmost view under it,
        which then gets the moves and the release. */
    void dispatchPointer(const Platform::PointerEvent& event);
    bool onMouseDown(const CMouseEvent& event) override;

    /** Window coordinates to screen coordinates (unchanged without a window). */
    CPoint toScreen(CPoint p) const;

    /** Milliseconds of the latest pointer event. */
    unsigned long lastEventTime() const { return eventTime; }

protected:
    /** Draws the background behind r (editor coordinates). */
    virtual void drawBackground(TSFDrawContext& context, const CRect& r);

private:
    void windowPointer(const Platform::PointerEvent& event) override;
    void windowExposed(const Platform::PixelRect& area) override;

    TSFBitmapPtr background;
    Platform::PixelImage image;
    TSFDrawContext context;
    std::unique_ptr<Platform::NativeWindow> window;
    std::vector<std::unique_ptr<CView>> views;
    CView* captured = nullptr;
    bool everything = true;
    unsigned long eventTime = 0;
};

} // namespace Tessera
