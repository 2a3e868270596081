#pragma once

#include <functional>
#include <memory>

namespace sonaro
{

/** A global keyboard hook: sees every key press of the desktop session, whichever
    program has the focus, and only observes it (the key still reaches that
    program).

    A key press is reported as a key code: the key's Windows virtual-key code in
    bits 16 to 31, bit 0 when Alt was held, bit 1 Ctrl, bit 2 Shift. Auto-repeated
    presses are reported like first ones; releases are not reported, nor keys that
    have no virtual-key code.

    Use: install() and run() on the hook's own thread, quit() from anywhere. The
    hook runs once: after quit() run() returns at once. */
class KeyboardHook
{
public:
    static constexpr int altBit = 1;
    static constexpr int ctrlBit = 2;
    static constexpr int shiftBit = 4;

    /** The X11 backend (RECORD extension). */
    static std::unique_ptr<KeyboardHook> create();

    virtual ~KeyboardHook() = default;

    /** Connects to the desktop and starts observing: every key pressed after
        it returns true is reported by run() (presses before run() is called
        are reported when it starts). False when there is no display or it
        cannot observe keys; the hook then does nothing (run() returns at once). */
    virtual bool install() = 0;

    /** Blocks the calling thread and calls onKeyDown on it for every key press
        until quit() is called. Returns at once when install() failed or quit()
        was already called. */
    virtual void run(std::function<void(int keyCode)> onKeyDown) = 0;

    /** Makes run() return soon. Any thread; also safe in a signal handler. */
    virtual void quit() = 0;
};

} // namespace sonaro
