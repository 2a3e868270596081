/*
 * Opens, reads, writes and positions one Win32 file, whose handle is kept as an integer with -1
 * standing for closed. open() translates the mode word into system flags and stores the handle
 * that the other calls then use. tell() and truncate() are built on seek(), so they share its
 * check for an open file. The destructor closes whatever is still open.
 */
#include "platform/NativeFile.h"

#include "common/WideText_windows.h"

namespace Tessera::Platform
{

namespace
{
HANDLE handleOf(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

/** The mode word's sharing field as the system's share mode. */
DWORD shareModeFor(std::uint32_t share)
{
    // A sharing value outside the three cases gives 0, which refuses other opens of the file while
    // this handle lives.
    switch (share)
    {
    case NativeFile::shareRead: return FILE_SHARE_READ;
    case NativeFile::shareWrite: return FILE_SHARE_WRITE;
    case NativeFile::shareReadWrite: return FILE_SHARE_READ | FILE_SHARE_WRITE;
    default: return 0;
    }
}
} // namespace

NativeFile::~NativeFile()
{
    close();
}

bool NativeFile::open(const char* path, std::uint32_t mode)
{
    // An object that already holds a file refuses a second one, so the first handle cannot be
    // overwritten and leaked.
    if (isOpen() || !path)
        return false;

    DWORD access = 0;
    switch (mode & accessMask)
    {
    case accessRead: access = GENERIC_READ; break;
    case accessWrite: access = GENERIC_WRITE; break;
    case accessReadWrite: access = GENERIC_READ | GENERIC_WRITE; break;
    default: return false;
    }
    // With create alone an existing file is emptied; with openIfExists as well its content is
    // kept. Without create the file must already exist.
    const DWORD disposition =
        (mode & create) ? ((mode & openIfExists) ? OPEN_ALWAYS : CREATE_ALWAYS) : OPEN_EXISTING;
    SECURITY_ATTRIBUTES security{sizeof(SECURITY_ATTRIBUTES), nullptr,
                                 (mode & notInheritable) ? FALSE : TRUE};
    const HANDLE file = ::CreateFileW(toWide(path).c_str(), access,
                                      shareModeFor((mode & shareMask) >> shareShift), &security,
                                      disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    handle = reinterpret_cast<std::intptr_t>(file);
    return true;
}

bool NativeFile::close()
{
    if (!isOpen())
        return false;
    const HANDLE file = handleOf(handle);
    // The member is reset before the system calls, so the object counts as closed even if flushing
    // or closing fails.
    handle = -1;
    // A handle opened for reading only cannot be flushed; that is no failure.
    const bool flushed = ::FlushFileBuffers(file) || ::GetLastError() == ERROR_ACCESS_DENIED;
    return ::CloseHandle(file) && flushed;
}

bool NativeFile::seek(std::int64_t offset, Whence whence, std::int64_t* newPosition)
{
    if (!isOpen())
        return false;
    const DWORD how = whence == fromCurrent ? FILE_CURRENT : whence == fromEnd ? FILE_END : FILE_BEGIN;
    LARGE_INTEGER distance{}, position{};
    distance.QuadPart = offset;
    // The move is 64-bit and signed, so a negative offset steps back from the current position or
    // the end.
    if (!::SetFilePointerEx(handleOf(handle), distance, &position, how))
        return false;
    if (newPosition)
        *newPosition = position.QuadPart;
    return true;
}

bool NativeFile::tell(std::int64_t* position)
{
    return seek(0, fromCurrent, position);
}

bool NativeFile::truncate(std::int64_t size)
{
    std::int64_t here = 0;
    // The system cuts at the current position, so the old one is saved and the pointer moved to
    // size first.
    if (size < 0 || !tell(&here) || !seek(size, fromStart))
        return false;
    const bool cut = ::SetEndOfFile(handleOf(handle)) != 0;
    // As ftruncate, the position stays where it was.
    return seek(here, fromStart) && cut;
}

bool NativeFile::read(void* buffer, std::size_t count, std::size_t* done)
{
    auto* out = static_cast<char*>(buffer);
    std::size_t total = 0;
    while (total < count)
    {
        // The system call takes a 32-bit count, so larger requests go in pieces of at most
        // 0x40000000 bytes.
        const DWORD chunk = count - total > 0x40000000 ? 0x40000000 : DWORD(count - total);
        DWORD n = 0;
        if (!isOpen() || !::ReadFile(handleOf(handle), out + total, chunk, &n, nullptr))
        {
            *done = total;
            return false;
        }
        // Zero bytes read means the end of the file: the call still succeeds, and a done smaller
        // than count tells the caller.
        if (n == 0)
            break;
        total += n;
    }
    *done = total;
    return true;
}

bool NativeFile::write(const void* buffer, std::size_t count, std::size_t* done)
{
    const auto* in = static_cast<const char*>(buffer);
    std::size_t total = 0;
    while (total < count)
    {
        const DWORD chunk = count - total > 0x40000000 ? 0x40000000 : DWORD(count - total);
        DWORD n = 0;
        // On failure done still reports the bytes that earlier pieces wrote.
        if (!isOpen() || !::WriteFile(handleOf(handle), in + total, chunk, &n, nullptr))
        {
            *done = total;
            return false;
        }
        if (n == 0)
            break;
        total += n;
    }
    *done = total;
    return true;
}

bool NativeFile::flush()
{
    return isOpen() &&
           (::FlushFileBuffers(handleOf(handle)) || ::GetLastError() == ERROR_ACCESS_DENIED);
}

} // namespace Tessera::Platform
