#include "platform/NativeFileSystem.h"

#include "common/WideText_windows.h"

#include <cstdlib>
#include <limits>

#include <shlobj.h>

namespace Tessera::Platform
{

namespace
{
NativeFileSystem::Error errorOf(DWORD code)
{
    switch (code)
    {
    case ERROR_SUCCESS:
        return NativeFileSystem::Error::none;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return NativeFileSystem::Error::notFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
        return NativeFileSystem::Error::notFolder;
    case ERROR_DIR_NOT_EMPTY:
        return NativeFileSystem::Error::notEmpty;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return NativeFileSystem::Error::exists;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:
        return NativeFileSystem::Error::accessDenied;
    default:
        return NativeFileSystem::Error::other;
    }
}

/** The attributes of what path names (links followed), or false when it is missing. */
bool attributesOf(const char* path, WIN32_FILE_ATTRIBUTE_DATA* data)
{
    return path && *path &&
           ::GetFileAttributesExW(toWide(path).c_str(), GetFileExInfoStandard, data) != 0;
}

bool isFolder(const WIN32_FILE_ATTRIBUTE_DATA& data)
{
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
} // namespace

NativeFileSystem::Kind NativeFileSystem::kindOf(const char* path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!attributesOf(path, &data))
        return Kind::missing;
    return isFolder(data) ? Kind::folder : Kind::file;
}

std::int64_t NativeFileSystem::fileSize(const char* path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!attributesOf(path, &data) || isFolder(data))
        return 0;
    const auto size = (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return size > std::uint64_t(std::numeric_limits<std::int64_t>::max()) ? 0 : std::int64_t(size);
}

bool NativeFileSystem::isReadOnlyFile(const char* path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    return attributesOf(path, &data) && !isFolder(data) &&
           (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
}

NativeFileSystem::Access NativeFileSystem::checkAccess(const char* path, bool execute, bool write,
                                                       bool read)
{
    if (!path)
        return Access::unknown;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!attributesOf(path, &data))
    {
        const DWORD error = ::GetLastError();
        return error == ERROR_ACCESS_DENIED ? Access::denied : Access::unknown;
    }
    if (!write && !read && !execute)
        return Access::granted;
    if (isFolder(data))
        return Access::granted; // the read-only attribute of a folder does not stop writes
    if (write && (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY))
        return Access::denied;
    // The rights of a file: open it as asked, letting others do anything meanwhile.
    const DWORD wanted = (read ? GENERIC_READ : 0) | (write ? GENERIC_WRITE : 0) |
                         (execute ? GENERIC_EXECUTE : 0);
    const HANDLE file = ::CreateFileW(toWide(path).c_str(), wanted,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
    {
        ::CloseHandle(file);
        return Access::granted;
    }
    return ::GetLastError() == ERROR_ACCESS_DENIED ? Access::denied : Access::unknown;
}

NativeFileSystem::Error NativeFileSystem::makeFolder(const char* path)
{
    if (!path)
        return Error::other;
    if (::CreateDirectoryW(toWide(path).c_str(), nullptr))
        return Error::none;
    const DWORD error = ::GetLastError();
    if (error != ERROR_PATH_NOT_FOUND)
        return errorOf(error);
    // Windows says "path not found" both for a missing folder on the way and for a file
    // there: the nearest existing part tells them apart.
    std::string above(path);
    for (auto cut = above.find_last_of("\\/"); cut != std::string::npos && cut > 0;
         cut = above.find_last_of("\\/"))
    {
        above.resize(cut);
        const Kind kind = kindOf(above.c_str());
        if (kind == Kind::file)
            return Error::notFolder;
        if (kind == Kind::folder)
            break;
    }
    return Error::notFound;
}

NativeFileSystem::Error NativeFileSystem::remove(const char* path)
{
    if (!path || !*path)
        return Error::notFound;
    const std::wstring wide = toWide(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return Error::notFound;
    // A link to a folder is removed as a folder entry: the link goes, not its target.
    const BOOL done = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? ::RemoveDirectoryW(wide.c_str())
                                                              : ::DeleteFileW(wide.c_str());
    return done ? Error::none : errorOf(::GetLastError());
}

NativeFileSystem::FreeSpace NativeFileSystem::freeSpace(const char* path)
{
    FreeSpace answer;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!attributesOf(path, &data))
        return answer;
    answer.rootExists = true;
    // A folder is asked for itself; a file for the folder that holds it.
    std::wstring where = toWide(path);
    if (!isFolder(data))
    {
        const auto cut = where.find_last_of(L"\\/");
        where = cut == std::wstring::npos ? L"." : where.substr(0, cut + 1);
    }
    ULARGE_INTEGER available{};
    if (!::GetDiskFreeSpaceExW(where.c_str(), &available, nullptr, nullptr))
        return answer;
    const auto cap = std::uint64_t(std::numeric_limits<std::int64_t>::max());
    answer.bytes = std::int64_t(available.QuadPart > cap ? cap : available.QuadPart);
    return answer;
}

NativeFileSystem::DateResult NativeFileSystem::modificationTime(const char* path, DateTime* date)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!attributesOf(path, &data))
        return DateResult::notFound;
    FILETIME local{};
    SYSTEMTIME calendar{};
    if (!::FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) ||
        !::FileTimeToSystemTime(&local, &calendar))
        return DateResult::notConvertible;
    if (date)
    {
        date->year = calendar.wYear;
        date->month = calendar.wMonth;
        date->day = calendar.wDay;
        date->hour = calendar.wHour;
        date->minute = calendar.wMinute;
        date->second = calendar.wSecond;
        date->millisecond = calendar.wMilliseconds;
    }
    return DateResult::ok;
}

std::string NativeFileSystem::userDataFolder()
{
    // The roaming application data folder, as the environment names it (and as tests
    // change it), else as the shell knows it.
    if (const wchar_t* appData = ::_wgetenv(L"APPDATA"); appData && *appData)
        return toUtf8(appData);
    wchar_t folder[MAX_PATH];
    if (::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder) == S_OK)
        return toUtf8(folder);
    wchar_t temp[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, temp);
    return length > 1 ? toUtf8(std::wstring_view(temp, length - 1)) : std::string(".");
}

bool NativeFileSystem::isAbsolutePath(const char* path)
{
    if (!path)
        return false;
    const auto separator = [](char c) { return c == '\\' || c == '/'; };
    const bool drive = ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z') && path[1] == ':' &&
                       separator(path[2]);
    // A leading separator names the root of the current drive (or, doubled, a network
    // share): not a place below the current folder either.
    return drive || separator(path[0]);
}

} // namespace Tessera::Platform
