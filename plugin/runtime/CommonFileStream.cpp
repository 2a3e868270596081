/*
 * Puts a stream interface with result codes over a NativeFile. Calls work at the one position the
 * file keeps, so the size functions note it and go back to it. Most failures are answered as
 * codes, while GetPosition and GetSize throw, since their return value is the number itself.
 */
#include "runtime/CommonFileStream.h"

namespace Tessera
{

using Platform::NativeFile;

CommonResult CommonFileStream::open(const char* path, std::uint32_t modeWord)
{
    return file.open(path, modeWord) ? Result::ok : Result::fileOpenFailed;
}

CommonResult CommonFileStream::close()
{
    if (!file.isOpen())
        return Result::fileNotOpen;
    return file.close() ? Result::ok : Result::fileIOError;
}

std::int64_t CommonFileStream::GetPosition()
{
    std::int64_t p = 0;
    if (!file.tell(&p))
        throw Result::fileIOError;
    return p;
}

CommonResult CommonFileStream::SetPosition(std::int64_t target)
{
    return file.seek(target, NativeFile::fromStart) ? Result::ok : Result::fileIOError;
}

CommonResult CommonFileStream::Seek(std::int64_t offset, int origin)
{
    bool moved = false;
    switch (origin)
    {
    case backFromEnd:
        // The offset counts backwards: 10 on a file of 100 bytes leads to position 90.
        moved = file.seek(-offset, NativeFile::fromEnd);
        break;
    case fromCurrent:
        moved = file.seek(offset, NativeFile::fromCurrent);
        break;
    default:
        moved = file.seek(offset, NativeFile::fromStart);
        break;
    }
    return moved ? Result::ok : Result::fileIOError;
}

std::int64_t CommonFileStream::GetSize()
{
    std::int64_t here = 0, end = 0;
    // The size is the position of the end, so the old position must be restored, or the next read
    // would start there.
    if (!file.tell(&here) || !file.seek(0, NativeFile::fromEnd, &end) ||
        !file.seek(here, NativeFile::fromStart))
        throw Result::fileIOError;
    return end;
}

CommonResult CommonFileStream::SetSize(std::int64_t size)
{
    std::int64_t here = 0;
    if (!file.tell(&here))
        return Result::fileIOError;
    const bool cut = file.truncate(size);
    // Done even when truncate failed, so the position is put back either way.
    file.seek(here, NativeFile::fromStart);
    return cut ? Result::ok : Result::fileIOError;
}

CommonResult CommonFileStream::Read(void* buffer, std::int32_t count, std::int32_t* done)
{
    // Cleared first, so the early returns report 0 bytes.
    if (done)
        *done = 0;
    // Tested before the buffer: a count of 0 succeeds even with a null buffer.
    if (count <= 0)
        return count == 0 ? Result::ok : Result::outOfRange;
    if (!buffer)
        return Result::nullArgument;
    std::size_t n = 0;
    const bool ok = file.read(buffer, std::size_t(count), &n);
    if (done)
        *done = std::int32_t(n);
    // Reaching the end is no error: 10 bytes asked with 4 left answer ok and done is 4.
    return ok ? Result::ok : Result::fileIOError;
}

CommonResult CommonFileStream::Write(const void* buffer, std::int32_t count, std::int32_t* done)
{
    if (done)
        *done = 0;
    if (count <= 0)
        return count == 0 ? Result::ok : Result::outOfRange;
    if (!buffer)
        return Result::nullArgument;
    std::size_t n = 0;
    const bool ok = file.write(buffer, std::size_t(count), &n);
    if (done)
        *done = std::int32_t(n);
    if (!ok)
        return Result::fileIOError;
    // No error, but fewer bytes taken, such as 6 of 10; done tells how many.
    return n < std::size_t(count) ? Result::shortWrite : Result::ok;
}

} // namespace Tessera
