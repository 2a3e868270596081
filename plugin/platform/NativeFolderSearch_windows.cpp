/*
 * Lists a folder with the Win32 find calls, keeping their state in a heap object behind the opaque
 * handle. The system delivers the first entry while opening, so open() marks it pending and next()
 * consumes it before asking for more.
 */
#include "platform/NativeFolderSearch.h"

#include "common/WideText_windows.h"

#include <cwchar>

namespace Tessera::Platform
{

namespace
{
/** FindFirstFile's handle and the entry it found first, which next() hands out first. */
struct Search
{
    HANDLE find = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW data{};
    bool pending = false;
};

bool isDots(const wchar_t* name)
{
    return std::wcscmp(name, L".") == 0 || std::wcscmp(name, L"..") == 0;
}
} // namespace

NativeFolderSearch::~NativeFolderSearch()
{
    close();
}

bool NativeFolderSearch::open(const char* path)
{
    close();
    // An empty path is refused here, since back() below needs at least one character.
    if (!path || !*path)
        return false;
    std::wstring pattern = toWide(path);
    // The search needs a wildcard: "C:\data" becomes "C:\data\*", while "C:\" gets no second
    // separator and becomes "C:\*".
    if (pattern.back() != L'\\' && pattern.back() != L'/')
        pattern += L'\\';
    pattern += L'*';
    auto search = new Search;
    search->find = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &search->data,
                                      FindExSearchNameMatch, nullptr, 0);
    if (search->find == INVALID_HANDLE_VALUE)
    {
        // The handle member is not set yet, so close() could not free this object.
        delete search;
        return false;
    }
    search->pending = true;
    handle = search;
    return true;
}

bool NativeFolderSearch::next(Entry& entry)
{
    auto* search = static_cast<Search*>(handle);
    if (!search)
        return false;
    for (;;)
    {
        // While an entry is pending the left side is false and FindNextFileW is not called, which
        // would overwrite the unread data.
        if (!search->pending && !::FindNextFileW(search->find, &search->data))
            return false;
        search->pending = false;
        if (isDots(search->data.cFileName))
            continue;
        entry.name = toUtf8(search->data.cFileName);
        entry.isFolder = (search->data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        return true;
    }
}

void NativeFolderSearch::close()
{
    if (auto* search = static_cast<Search*>(handle))
    {
        ::FindClose(search->find);
        delete search;
    }
    handle = nullptr;
}

} // namespace Tessera::Platform
