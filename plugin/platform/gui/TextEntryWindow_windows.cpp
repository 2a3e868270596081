// The text entry on Windows: a borderless top-level window holding one EDIT control, with
// its own message loop until Enter, Escape, a click elsewhere or the loss of the focus.

#include "platform/gui/TextEntryWindow.h"

#include "common/WideText_windows.h"

#include <algorithm>

namespace Tessera::Platform
{

namespace
{
// run keeps looping while the outcome is editing, and only confirmed makes it copy the text back.
enum class Outcome
{
    editing,
    confirmed,
    cancelled
};

// Lives on run's stack and is reached through the control's user data. run gives the control its
// own procedure back before returning, so no later message can reach a dead Entry.
struct Entry
{
    WNDPROC editProcedure = nullptr;
    Outcome outcome = Outcome::editing;
};

// Takes the place of the EDIT control's own procedure. It swallows the keys that end the edit and
// passes the rest on to the saved procedure, so typing, selection and drawing stay with the
// system.
LRESULT CALLBACK editProcedure(HWND edit, UINT message, WPARAM w, LPARAM l)
{
    auto* entry = reinterpret_cast<Entry*>(::GetWindowLongPtrW(edit, GWLP_USERDATA));
    switch (message)
    {
    case WM_KEYDOWN:
        if (w == VK_RETURN)
        {
            entry->outcome = Outcome::confirmed;
            return 0;
        }
        if (w == VK_ESCAPE)
        {
            entry->outcome = Outcome::cancelled;
            return 0;
        }
        break;
    case WM_CHAR:
        if (w == L'\r' || w == 27)
            return 0; // no beep
        break;
    case WM_KILLFOCUS:
        // Losing the focus after Enter must not turn a confirmed edit into a cancelled one.
        if (entry->outcome == Outcome::editing)
            entry->outcome = Outcome::cancelled;
        break;
    default:
        break;
    }
    return ::CallWindowProcW(entry->editProcedure, edit, message, w, l);
}
} // namespace

bool TextEntryWindow::run(std::string& text, int columns, int maxLength, int screenX, int screenY)
{
    HDC screen = ::GetDC(nullptr);
    TEXTMETRICW metrics{};
    ::SelectObject(screen, ::GetStockObject(DEFAULT_GUI_FONT));
    ::GetTextMetricsW(screen, &metrics);
    ::ReleaseDC(nullptr, screen);
    // The width is counted in average characters of the font plus 8 pixels: 10 columns of 6 pixels
    // give 68. Fewer than 4 columns count as 4.
    const int w = std::max(4, columns) * int(metrics.tmAveCharWidth) + 8;
    const int h = int(metrics.tmHeight) + 8;

    HWND edit = ::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"EDIT", toWide(text).c_str(),
                                  WS_POPUP | WS_BORDER | WS_VISIBLE | ES_AUTOHSCROLL,
                                  screenX - w / 2, screenY - h / 2, w, h, nullptr, nullptr,
                                  nullptr, nullptr);
    if (!edit)
        return false;
    ::SendMessageW(edit, WM_SETFONT, WPARAM(::GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    if (maxLength > 0)
        ::SendMessageW(edit, EM_SETLIMITTEXT, WPARAM(maxLength), 0);
    // The user data must be set before the procedure is exchanged, because editProcedure reads the
    // Entry on each message without testing for null.
    Entry entry;
    ::SetWindowLongPtrW(edit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&entry));
    entry.editProcedure = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&editProcedure)));
    ::SetForegroundWindow(edit);
    ::SetFocus(edit);
    ::SendMessageW(edit, EM_SETSEL, 0, -1);

    MSG message;
    // The null window takes messages for all windows of this thread, so the host's windows are
    // still served meanwhile. GetMessageW gives 0 for WM_QUIT and -1 for an error; both end the
    // loop with the outcome still editing, which counts as not confirmed.
    while (entry.outcome == Outcome::editing && ::GetMessageW(&message, nullptr, 0, 0) > 0)
    {
        // A click outside the field ends the edit.
        if ((message.message == WM_LBUTTONDOWN || message.message == WM_RBUTTONDOWN ||
             message.message == WM_NCLBUTTONDOWN) &&
            message.hwnd != edit)
        {
            // Leaving before the dispatch means the click only ends the edit and does not act on
            // the window it hit.
            entry.outcome = Outcome::cancelled;
            break;
        }
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }

    const bool confirmed = entry.outcome == Outcome::confirmed;
    if (confirmed)
    {
        const int length = ::GetWindowTextLengthW(edit);
        // GetWindowTextW also writes a terminating null, so "12.5" needs 5 places; the resize
        // below drops the extra one. The text has to be read before the window is destroyed.
        std::wstring edited(std::size_t(length) + 1, L'\0');
        ::GetWindowTextW(edit, edited.data(), length + 1);
        edited.resize(std::size_t(length));
        text = toUtf8(edited);
    }
    ::SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(entry.editProcedure));
    ::DestroyWindow(edit);
    return confirmed;
}

} // namespace Tessera::Platform
