// The editor's window on Windows: a child window of the host's window (an HWND). The
// system calls the window procedure from the host's message loop; pointer and exposure
// events are queued there and handed to the listener in dispatchEvents, as on Linux.

#include "platform/gui/NativeWindow.h"

#include <windows.h>
#include <windowsx.h>

#include <deque>
#include <mutex>

namespace Tessera::Platform
{

namespace
{
constexpr const wchar_t* className = L"TesseraEditorWindow";

// Asks for the module that holds this function's own address. That is the plug-in's library when
// the code is loaded into a host, where GetModuleHandle(nullptr) would give the host's executable.
// The reference count stays as it is, so nothing has to be released; on failure the result is
// null.
HINSTANCE moduleOfThisCode()
{
    HMODULE module = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                             GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCWSTR>(&moduleOfThisCode), &module);
    return module;
}

// GetKeyState reports a held key in the sign bit, hence the tests for a negative value. It answers
// for the time of the message being handled, so the keys are read when an event is queued and not
// in dispatchEvents.
unsigned modifiers()
{
    unsigned state = 0;
    if (::GetKeyState(VK_SHIFT) < 0)
        state |= MouseState::shift;
    if (::GetKeyState(VK_CONTROL) < 0)
        state |= MouseState::control;
    if (::GetKeyState(VK_MENU) < 0)
        state |= MouseState::alt;
    return state;
}

// The flags in a mouse message describe the buttons after the event: a left press already carries
// MK_LBUTTON, its release no longer does.
unsigned buttonsOf(WPARAM keys)
{
    return ((keys & MK_LBUTTON) ? MouseState::left : 0) | ((keys & MK_MBUTTON) ? MouseState::middle : 0) |
           ((keys & MK_RBUTTON) ? MouseState::right : 0);
}

// The system calls procedure, which finds the object through the window's user data and passes the
// message to handle. That method only queues events and never calls the listener itself. The queue
// has no lock, so dispatchEvents must run on the thread that created the window.
class Win32Window final : public NativeWindow
{
public:
    Win32Window(HWND parent, int w, int h, NativeWindowListener& listener) : listener(listener)
    {
        registerClass();
        // Passing this as the creation parameter lets procedure attach the object while
        // CreateWindowExW is still running. The fields have their initial values by then, so
        // messages sent during creation find a usable queue.
        window = ::CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0,
                                   w, h, parent, nullptr, moduleOfThisCode(), this);
    }

    ~Win32Window() override
    {
        // The host may have destroyed the parent, and this child with it, so the handle is checked
        // first. Clearing the user data before DestroyWindow sends the last messages to
        // DefWindowProcW instead of to an object being destroyed.
        if (window && ::IsWindow(window))
        {
            ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            ::DestroyWindow(window);
        }
    }

    bool created() const { return window != nullptr; }

    void present(const PixelImage& image, const PixelRect& area) override
    {
        if (isGone() || image.empty())
            return;
        HDC dc = ::GetDC(window);
        show(dc, image, area);
        ::ReleaseDC(window, dc);
    }

    void dispatchEvents() override
    {
        std::deque<Queued> waiting;
        // Events queued while the listener runs, say from a nested message loop, land in the
        // emptied queue and wait for the next call; the list being walked stays untouched.
        waiting.swap(queue);
        for (const auto& event : waiting)
        {
            if (event.exposed)
                listener.windowExposed(event.area);
            else
                listener.windowPointer(event.pointer);
        }
    }

    bool isGone() const override { return !window || !::IsWindow(window); }

    void toScreen(int& x, int& y) const override
    {
        POINT p{x, y};
        // When the window is gone, the point comes back unchanged.
        if (!isGone())
            ::ClientToScreen(window, &p);
        x = p.x;
        y = p.y;
    }

    unsigned long handle() const override
    {
        // unsigned long has 32 bits on Windows even in 64-bit programs, but window handles have
        // only 32 significant bits, so the cast loses nothing.
        return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(window));
    }

private:
    struct Queued
    {
        bool exposed = false;
        PixelRect area;
        PointerEvent pointer;
    };

    static void registerClass()
    {
        static std::once_flag once;
        // Several windows may be opened in one process, and registering the same name again would
        // fail, so this is done for the first one only.
        std::call_once(once, [] {
            WNDCLASSEXW windowClass{};
            windowClass.cbSize = sizeof windowClass;
            windowClass.style = CS_DBLCLKS;
            windowClass.lpfnWndProc = &Win32Window::procedure;
            windowClass.hInstance = moduleOfThisCode();
            windowClass.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
            windowClass.lpszClassName = className;
            ::RegisterClassExW(&windowClass);
        });
    }

    static void show(HDC dc, const PixelImage& image, const PixelRect& area)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = image.width();
        info.bmiHeader.biHeight = -image.height(); // rows top to bottom
        info.bmiHeader.biPlanes = 1;
        // These settings match PixelImage's 32-bit words without conversion. GDI ignores the top
        // byte, so alpha has no effect on the screen.
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        // The picture's rows from area.y on, as a bottom-up scan range of a top-down image.
        ::SetDIBitsToDevice(dc, area.x, area.y, DWORD(area.w), DWORD(area.h), area.x,
                            image.height() - area.bottom(), 0, UINT(image.height()), image.data(),
                            &info, DIB_RGB_COLORS);
    }

    void pointer(PointerEvent::Kind kind, LPARAM position, unsigned state, int button)
    {
        Queued event;
        event.pointer.kind = kind;
        event.pointer.x = GET_X_LPARAM(position);
        event.pointer.y = GET_Y_LPARAM(position);
        event.pointer.state = state | modifiers();
        event.pointer.button = button;
        event.pointer.time = ::GetMessageTime();
        queue.push_back(event);
    }

    LRESULT handle(UINT message, WPARAM w, LPARAM l)
    {
        switch (message)
        {
        case WM_PAINT:
        {
            // Nothing is drawn here, but BeginPaint and EndPaint are still needed: they mark the
            // area as valid, and without them the system would go on sending WM_PAINT.
            PAINTSTRUCT paint;
            ::BeginPaint(window, &paint);
            const RECT& r = paint.rcPaint;
            ::EndPaint(window, &paint);
            Queued event;
            event.exposed = true;
            // A rectangle from (10, 20) to (110, 60) is queued as {10, 20, 100, 40}.
            event.area = {int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top)};
            queue.push_back(event);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1; // the picture covers everything
        // The second press of a double click is queued as an ordinary press. The capture keeps
        // moves and the release coming when a drag leaves the window; coordinates may then be
        // negative, which the signed GET_X_LPARAM and GET_Y_LPARAM preserve.
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            ::SetCapture(window);
            pointer(PointerEvent::press, l, buttonsOf(w), int(MouseState::left));
            return 0;
        case WM_MBUTTONDOWN:
            pointer(PointerEvent::press, l, buttonsOf(w), int(MouseState::middle));
            return 0;
        case WM_RBUTTONDOWN:
            pointer(PointerEvent::press, l, buttonsOf(w), int(MouseState::right));
            return 0;
        case WM_LBUTTONUP:
            ::ReleaseCapture();
            pointer(PointerEvent::release, l, buttonsOf(w), int(MouseState::left));
            return 0;
        case WM_MBUTTONUP:
            pointer(PointerEvent::release, l, buttonsOf(w), int(MouseState::middle));
            return 0;
        case WM_RBUTTONUP:
            pointer(PointerEvent::release, l, buttonsOf(w), int(MouseState::right));
            return 0;
        case WM_MOUSEMOVE:
            pointer(PointerEvent::move, l, buttonsOf(w), 0);
            return 0;
        case WM_MOUSEWHEEL:
        {
            // Wheel positions come in screen coordinates.
            POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
            ::ScreenToClient(window, &p);
            // The client point is packed again because pointer() unpacks an LPARAM; -100 survives
            // as a signed 16-bit half. The button field carries the direction only: a delta of 120
            // or 360 gives 1, -120 gives -1.
            pointer(PointerEvent::wheel, MAKELPARAM(p.x, p.y), buttonsOf(GET_KEYSTATE_WPARAM(w)),
                    GET_WHEEL_DELTA_WPARAM(w) > 0 ? 1 : -1);
            return 0;
        }
        default:
            return ::DefWindowProcW(window, message, w, l);
        }
    }

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l)
    {
        if (message == WM_NCCREATE)
        {
            auto* self = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
            // WM_NCCREATE comes before CreateWindowExW returns, so the handle is stored here for
            // messages that need it in between.
            self->window = window;
            ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
        auto* self = reinterpret_cast<Win32Window*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        // There is no object before WM_NCCREATE or after the destructor has cleared the user data.
        return self ? self->handle(message, w, l) : ::DefWindowProcW(window, message, w, l);
    }

    NativeWindowListener& listener;
    HWND window = nullptr;
    std::deque<Queued> queue;
};

} // namespace

std::unique_ptr<NativeWindow> NativeWindow::createChild(void* parentHandle, int w, int h,
                                                        NativeWindowListener& listener)
{
    const HWND parent = static_cast<HWND>(parentHandle);
    if (!parent || !::IsWindow(parent) || w <= 0 || h <= 0)
        return nullptr;
    auto window = std::make_unique<Win32Window>(parent, w, h, listener);
    // The destructor skips a null handle, so dropping the failed object is enough.
    if (!window->created())
        return nullptr;
    return window;
}

} // namespace Tessera::Platform
