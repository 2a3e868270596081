/*
 * Reads and replaces whole files with Win32 calls, turning UTF-8 paths into wide ones at each
 * call. A read checks type and size on the open handle and then collects blocks up to the limit. A
 * replacement goes through a temporary file that is written, flushed, closed and moved over the
 * target, in that order.
 */
#include "common/WholeFile.h"

#include "common/WideText_windows.h"

#include <atomic>

namespace Tessera::Platform
{

namespace
{
bool writeAll(HANDLE file, std::string_view bytes)
{
    while (!bytes.empty())
    {
        // WriteFile counts in a DWORD, so large data goes in pieces of at most 1 GiB: 2.5 GiB
        // takes pieces of 1, 1 and 0.5.
        const DWORD chunk = bytes.size() > 0x40000000 ? 0x40000000 : DWORD(bytes.size());
        DWORD written = 0;
        // A success that wrote nothing would otherwise repeat for ever.
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0)
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

/** A name beside path that no other writer of this process or another one picks. */
std::wstring temporaryNameFor(const std::string& path)
{
    // The process id separates processes and the counter separates calls, also between threads:
    // the third call in process 1234 for "a" gives "a.1234-3.tmp".
    static std::atomic<unsigned> counter{0};
    return toWide(path) + L"." + std::to_wstring(::GetCurrentProcessId()) + L"-" +
           std::to_wstring(++counter) + L".tmp";
}
} // namespace

WholeFileRead readWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes,
                            unsigned* mode)
{
    // While this handle is open, others may read, rename or delete the file, but not open it for
    // writing.
    const HANDLE file =
        ::CreateFileW(toWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
    {
        const DWORD error = ::GetLastError();
        // A missing folder on the way counts as a missing file.
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? WholeFileRead::missing
                                                                              : WholeFileRead::failed;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    LARGE_INTEGER size{};
    if (!::GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !::GetFileSizeEx(file, &size) ||
        std::uint64_t(size.QuadPart) > maxBytes)
    {
        ::CloseHandle(file);
        return WholeFileRead::failed;
    }
    // Windows keeps one read-only attribute instead of permission bits.
    if (mode)
        *mode = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0444u : 0644u;
    bytes.clear();
    char buffer[16384];
    for (;;)
    {
        DWORD n = 0;
        // The limit is checked again for each block, since the size taken earlier need not hold.
        // At the end of the file ReadFile succeeds with n at 0, which passes here and ends the
        // loop below.
        if (!::ReadFile(file, buffer, sizeof buffer, &n, nullptr) ||
            bytes.size() + std::size_t(n) > maxBytes)
        {
            ::CloseHandle(file);
            return WholeFileRead::failed;
        }
        if (n == 0)
        {
            ::CloseHandle(file);
            return WholeFileRead::ok;
        }
        bytes.append(buffer, std::size_t(n));
    }
}

bool replaceWholeFile(const std::string& path, std::string_view bytes, unsigned mode)
{
    const std::wstring temp = temporaryNameFor(path);
    // One write bit for anybody is enough for a normal file: 0644 gives normal, 0444 read-only.
    const DWORD attributes = (mode & 0222) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
    // CREATE_NEW fails on an existing name, so a file left there is not overwritten.
    const HANDLE file = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool written = writeAll(file, bytes) && ::FlushFileBuffers(file);
    // Closed before the move and the deletion, because the handle shares nothing and would block
    // both.
    const bool closed = ::CloseHandle(file) != 0;
    // MoveFileEx replaces the old file in one step; the read-only attribute is set after the
    // move, since a read-only file cannot be replaced.
    if (!written || !closed ||
        !::MoveFileExW(temp.c_str(), toWide(path).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    {
        ::DeleteFileW(temp.c_str());
        return false;
    }
    if (attributes == FILE_ATTRIBUTE_READONLY)
        ::SetFileAttributesW(toWide(path).c_str(), attributes);
    return true;
}

} // namespace Tessera::Platform
