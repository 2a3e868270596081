/*
 * Builds a system menu from the entry tree and lets Windows run it. track finds or makes an owner
 * window, fill adds the entries recursively, and TrackPopupMenuEx blocks until a choice or a
 * dismissal. The menu and the helper window, if one was made, are destroyed before track returns.
 */
#include "platform/gui/PopupMenu.h"

#include "common/WideText_windows.h"

namespace Tessera::Platform
{

namespace
{
void fill(HMENU menu, const std::vector<PopupMenuEntry>& entries)
{
    for (const auto& entry : entries)
    {
        if (entry.label == "-")
        {
            ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const std::wstring label = toWide(entry.label);
        UINT flags = MF_STRING | (entry.checked ? MF_CHECKED : 0) | (entry.disabled ? MF_GRAYED : 0);
        if (!entry.children.empty())
        {
            // With MF_POPUP the argument that otherwise holds the id carries the submenu's handle,
            // so a header's own id is never returned.
            HMENU sub = ::CreatePopupMenu();
            fill(sub, entry.children);
            ::AppendMenuW(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), label.c_str());
            continue;
        }
        ::AppendMenuW(menu, flags, UINT_PTR(entry.id), label.c_str());
    }
}
} // namespace

int PopupMenu::track(const std::vector<PopupMenuEntry>& entries, int screenX, int screenY)
{
    if (entries.empty())
        return 0;
    // The menu needs a window of this thread to own it: the one with the focus, else a
    // hidden one made for the purpose.
    HWND owner = ::GetActiveWindow();
    HWND own = nullptr;
    if (!owner)
        owner = own = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                        nullptr, nullptr);
    HMENU menu = ::CreatePopupMenu();
    fill(menu, entries);
    ::SetForegroundWindow(owner);
    // TPM_RETURNCMD makes the result the chosen id, or 0 when nothing was chosen, and TPM_NONOTIFY
    // keeps the owner window from getting messages about it.
    const BOOL chosen = ::TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN,
                                           screenX, screenY, owner, nullptr);
    ::DestroyMenu(menu); // with its submenus
    if (own)
        ::DestroyWindow(own);
    return int(chosen);
}

} // namespace Tessera::Platform
