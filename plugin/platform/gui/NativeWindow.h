#pragma once

#include "platform/gui/Canvas.h"
#include "platform/gui/PixelImage.h"

#include <memory>

namespace Tessera::Platform
{

/** Mouse button and modifier bits of a pointer event (the SDK's button-state values). */
namespace MouseState
{
constexpr unsigned left = 1;
constexpr unsigned middle = 2;
constexpr unsigned right = 4;
constexpr unsigned shift = 8;
constexpr unsigned control = 16;
constexpr unsigned alt = 32;
constexpr unsigned buttons = left | middle | right;
} // namespace MouseState

/** A pointer event in window coordinates. `state` holds the buttons down after the event
    (for a press: with the pressed one, for a release: without it) and the modifiers. */
struct PointerEvent
{
    enum Kind
    {
        press,
        move,
        release,
        wheel
    };
    Kind kind = move;
    int x = 0;
    int y = 0;
    unsigned state = 0;
    /** The button of a press or release (a MouseState bit); wheel: +1 up, -1 down. */
    int button = 0;
    /** Milliseconds of the event from the display server's clock. */
    unsigned long time = 0;
};

/** What a window tells its owner. Called from NativeWindow::dispatchEvents only. */
class NativeWindowListener
{
public:
    virtual void windowPointer(const PointerEvent& event) = 0;
    /** Part of the window must be shown again. */
    virtual void windowExposed(const PixelRect& area) = 0;

protected:
    ~NativeWindowListener() = default;
};

/** The editor's window: a child window inside a window the host owns, showing parts of a
    PixelImage and reporting pointer events. The host may destroy its window first; from
    then on every call is harmless and isGone() answers true. Thread: the host's
    user-interface thread. */
class NativeWindow
{
public:
    /** A window of w x h inside the host's window handle (an X11 window id on Linux);
        null when there is no display or the handle is unusable. */
    static std::unique_ptr<NativeWindow> createChild(void* parentHandle, int w, int h,
                                                     NativeWindowListener& listener);

    virtual ~NativeWindow() = default;

    /** Shows area of image at the same place in the window. */
    virtual void present(const PixelImage& image, const PixelRect& area) = 0;
    /** Handles every event waiting for the window, without blocking. */
    virtual void dispatchEvents() = 0;
    /** The host destroyed the window (or the display connection broke). */
    virtual bool isGone() const = 0;
    /** Window coordinates to screen coordinates. */
    virtual void toScreen(int& x, int& y) const = 0;
    /** The window's own handle (an X11 window id on Linux). */
    virtual unsigned long handle() const = 0;
};

} // namespace Tessera::Platform
