/*
 * Turns the mode word into POSIX open flags plus an advisory lock, then moves data through the
 * resulting descriptor. The descriptor is the only state: open stores it last, once the lock is
 * held, so a failed open leaves the object closed and ready for another try. read and write repeat
 * short transfers and report the bytes moved through done, which must not be null.
 */
#include "platform/NativeFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Tessera::Platform
{

namespace
{
/** Sharing has no mandatory form on Linux; advisory locks keep the plug-in's
    own openers apart: no sharing takes an exclusive lock, "others may read" a
    shared one, modes that let others write take none. */
int lockFor(std::uint32_t share)
{
    switch (share)
    {
    case 0:
    case 1:
        return LOCK_EX;
    case NativeFile::shareRead:
        return LOCK_SH;
    // Field values 3 and 4 land here, as do 5 to 7, which have no name; 0 means that open skips
    // the lock.
    default:
        return 0;
    }
}
} // namespace

NativeFile::~NativeFile()
{
    close();
}

bool NativeFile::open(const char* path, std::uint32_t mode)
{
    // Opening over a live handle would lose the old descriptor, so close must come first.
    if (isOpen() || !path)
        return false;

    int flags = 0;
    switch (mode & accessMask)
    {
    case accessRead: flags = O_RDONLY; break;
    case accessWrite: flags = O_WRONLY; break;
    case accessReadWrite: flags = O_RDWR; break;
    default: return false;
    }
    if (mode & notInheritable)
        flags |= O_CLOEXEC;
    // openIfExists has an effect only together with create: 0x3002 gives O_RDWR with O_CREAT.
    if (mode & create)
        flags |= (mode & openIfExists) ? O_CREAT : (O_CREAT | O_TRUNC);

    const int fd = ::open(path, flags, 0644);
    if (fd < 0)
        return false;

    if (const int lock = lockFor((mode & shareMask) >> shareShift))
    {
        // LOCK_NB makes a conflict fail at once instead of waiting. The lock belongs to this open
        // file, so closing the descriptor releases it.
        if (::flock(fd, lock | LOCK_NB) != 0)
        {
            ::close(fd);
            return false;
        }
    }
    handle = fd;
    return true;
}

bool NativeFile::close()
{
    if (!isOpen())
        return false;
    const int fd = handle;
    // Cleared first, so that a failed close is not repeated on a number the system may have given
    // to another file.
    handle = -1;
    // EINVAL and EROFS mean that the file does not support syncing, which is no loss of data. The
    // descriptor is closed below even if the sync failed.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
    return ::close(fd) == 0 && synced;
}

bool NativeFile::seek(std::int64_t offset, Whence whence, std::int64_t* newPosition)
{
    const int how = whence == fromCurrent ? SEEK_CUR : whence == fromEnd ? SEEK_END : SEEK_SET;
    const off_t p = ::lseek(handle, off_t(offset), how);
    if (p < 0)
        return false;
    if (newPosition)
        *newPosition = p;
    return true;
}

bool NativeFile::tell(std::int64_t* position)
{
    return seek(0, fromCurrent, position);
}

bool NativeFile::truncate(std::int64_t size)
{
    return size >= 0 && ::ftruncate(handle, off_t(size)) == 0;
}

bool NativeFile::read(void* buffer, std::size_t count, std::size_t* done)
{
    auto* out = static_cast<char*>(buffer);
    std::size_t total = 0;
    while (total < count)
    {
        const ssize_t n = ::read(handle, out + total, count - total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            *done = total;
            return false;
        }
        // The end of the file is a success with a short count: asking for 10 bytes when 4 are left
        // gives done = 4 and true.
        if (n == 0)
            break;
        total += std::size_t(n);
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
        const ssize_t n = ::write(handle, in + total, count - total);
        // A signal arrived before anything was written; total is unchanged, so the same part is
        // tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            *done = total;
            return n == 0; // a full device writes nothing without an error
        }
        total += std::size_t(n);
    }
    *done = total;
    return true;
}

bool NativeFile::flush()
{
    return isOpen() && (::fsync(handle) == 0 || errno == EINVAL || errno == EROFS);
}

} // namespace Tessera::Platform
