// The message box and file dialogs on Windows: MessageBoxW and the common dialogs.

#include "platform/gui/DesktopDialogs.h"

#include "common/WideText_windows.h"

#include <algorithm>

#include <commdlg.h>

namespace Tessera::Platform
{

namespace
{
/** "description\0*.a;*.b\0\0", the common dialogs' filter form. */
std::wstring filterText(const DesktopDialogs::FileFilter& filter)
{
    std::wstring patterns;
    for (const auto& pattern : filter.patterns)
        patterns += (patterns.empty() ? L"" : L";") + toWide(pattern);
    // An empty pattern would leave the filter entry without its second half, so all files are
    // shown instead.
    if (patterns.empty())
        patterns = L"*.*";
    // An empty description would put a null first, which the dialog reads as the end of the whole
    // list.
    std::wstring text = toWide(filter.description.empty() ? std::string("*") : filter.description);
    // The nulls are appended one by one because a literal would be cut at its first null. The last
    // two end the pattern and the list.
    text += L'\0';
    text += patterns;
    text += L'\0';
    text += L'\0';
    return text;
}

// The dialog's initial folder needs backslashes: "C:/a/b" becomes "C:\a\b".
std::wstring nativeFolder(const std::string& folder)
{
    std::wstring wide = toWide(folder);
    for (auto& c : wide)
        if (c == L'/')
            c = L'\\';
    return wide;
}

class Win32Dialogs final : public DesktopDialogs
{
public:
    Answer messageBox(const std::string& title, const std::string& text, Icon icon) override
    {
        const UINT style = icon == Icon::question ? (MB_YESNOCANCEL | MB_ICONQUESTION)
                           : icon == Icon::error  ? (MB_OK | MB_ICONERROR)
                                                  : (MB_OK | MB_ICONWARNING);
        // The converted strings are temporaries that live until MessageBoxW has returned.
        switch (::MessageBoxW(::GetActiveWindow(), toWide(text).c_str(), toWide(title).c_str(),
                              style | MB_TASKMODAL))
        {
        case IDOK: return Answer::ok;
        case IDYES: return Answer::yes;
        case IDNO: return Answer::no;
        // Only a question has a Cancel to choose; for the other boxes this counts as acknowledged.
        case IDCANCEL: return icon == Icon::question ? Answer::cancel : Answer::ok;
        // MessageBoxW returns 0 when it could not show the box.
        default: return Answer::failed;
        }
    }

    std::string openFile(const std::string& title, const FileFilter& filter,
                         const std::string& folder) override
    {
        return run(title, filter, folder, {}, false);
    }

    std::string saveFile(const std::string& title, const FileFilter& filter,
                         const std::string& folder, const std::string& proposedName) override
    {
        return run(title, filter, folder, proposedName, true);
    }

private:
    static std::string run(const std::string& title, const FileFilter& filter,
                           const std::string& folder, const std::string& name, bool save)
    {
        // The dialog structure stores bare pointers, so these strings must stay alive and
        // unchanged until the dialog closes.
        const std::wstring filters = filterText(filter);
        const std::wstring caption = toWide(title);
        const std::wstring start = nativeFolder(folder);
        // Serves both ways: the proposed name goes in and the chosen path comes out. At most 32767
        // characters are copied, so a final null remains; when opening, the name is empty and the
        // buffer starts with a null, meaning no preset file.
        std::wstring path(32768, L'\0');
        const std::wstring proposed = toWide(name);
        proposed.copy(path.data(), std::min(proposed.size(), path.size() - 1));

        OPENFILENAMEW dialog{};
        dialog.lStructSize = sizeof dialog;
        dialog.hwndOwner = ::GetActiveWindow();
        dialog.lpstrFilter = filters.c_str();
        dialog.nFilterIndex = 1;
        dialog.lpstrFile = path.data();
        dialog.nMaxFile = DWORD(path.size());
        dialog.lpstrInitialDir = start.empty() ? nullptr : start.c_str();
        dialog.lpstrTitle = caption.c_str();
        // The current directory is shared by the whole host process, hence OFN_NOCHANGEDIR. Saving
        // asks before overwriting; opening insists on an existing file.
        dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_HIDEREADONLY |
                       (save ? OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST
                             : OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
        const BOOL chosen = save ? ::GetSaveFileNameW(&dialog) : ::GetOpenFileNameW(&dialog);
        // Zero stands for cancel and for an error alike.
        if (!chosen)
            return {};
        // The plug-in's paths use one separator, "/", which Windows accepts too.
        std::string chosenPath = toUtf8(path.c_str());
        // Replacing single bytes is enough: in UTF-8 the backslash byte never occurs inside a
        // longer character.
        for (auto& c : chosenPath)
            if (c == '\\')
                c = '/';
        return chosenPath;
    }
};
} // namespace

std::unique_ptr<DesktopDialogs> DesktopDialogs::create()
{
    // The dialogs belong to Windows itself, so there is nothing to search for and the result is
    // not null.
    return std::make_unique<Win32Dialogs>();
}

} // namespace Tessera::Platform
