/*
 * Puts a file described by its path behind result codes, using a native handle for the actual
 * work. Each operation from open to getLength takes the lock and, apart from open itself, first
 * checks that the handle is open. Most report failure as a returned code; getPosition and
 * getLength return a number and therefore throw the code instead.
 */
#include "runtime/CommonFile.h"

#include "runtime/ICommonStream.h"

#include <mutex>

namespace Tessera
{

using Platform::NativeFile;

CommonFile::CommonFile(const CommonFileSpec& spec) : CommonFileSpec(spec) {}

CommonFile::CommonFile(std::string_view path) : CommonFileSpec(path) {}

CommonFile::~CommonFile()
{
    // A failure to close is lost here; a caller who needs to know of it must call close first.
    if (handle.isOpen())
        handle.close();
}

CommonResult CommonFile::open(std::uint32_t modeWord)
{
    const std::lock_guard hold(lock);
    // A bare or empty name is refused before the platform is asked, with the same code as a failed
    // open.
    if (isBareName() || getName().isEmpty())
        return Result::fileOpenFailed;
    return handle.open(getPath().c_str(), modeWord) ? Result::ok : Result::fileOpenFailed;
}

CommonResult CommonFile::close()
{
    const std::lock_guard hold(lock);
    if (!handle.isOpen())
        return Result::fileNotOpen;
    return handle.close() ? Result::ok : Result::fileIOError;
}

CommonResult CommonFile::read(void* buffer, std::int32_t count, std::int32_t* done)
{
    const std::lock_guard hold(lock);
    // Cleared before any check, so done holds a defined count on each early return.
    if (done)
        *done = 0;
    if (!handle.isOpen())
        return Result::fileNotOpen;
    // A count of zero succeeds without looking at the buffer, which may then be null; a negative
    // count is out of range. The cast to size_t below relies on this test.
    if (count <= 0)
        return count == 0 ? Result::ok : Result::outOfRange;
    if (!buffer)
        return Result::nullArgument;
    std::size_t n = 0;
    const bool ok = handle.read(buffer, static_cast<std::size_t>(count), &n);
    if (done)
        *done = static_cast<std::int32_t>(n);
    // Reading fewer bytes than asked is not reported as a failure of its own here, so callers
    // compare done with count.
    return ok ? Result::ok : Result::fileIOError;
}

CommonResult CommonFile::write(const void* buffer, std::int32_t count, std::int32_t* done)
{
    const std::lock_guard hold(lock);
    if (done)
        *done = 0;
    if (!handle.isOpen())
        return Result::fileNotOpen;
    if (count <= 0)
        return count == 0 ? Result::ok : Result::outOfRange;
    if (!buffer)
        return Result::nullArgument;
    std::size_t n = 0;
    const bool ok = handle.write(buffer, static_cast<std::size_t>(count), &n);
    if (done)
        *done = static_cast<std::int32_t>(n);
    if (!ok)
        return Result::fileIOError;
    // Unlike read, a write that stored only part of the data fails with its own code; done tells
    // how much was written.
    return n < static_cast<std::size_t>(count) ? Result::shortWrite : Result::ok;
}

CommonResult CommonFile::flush()
{
    const std::lock_guard hold(lock);
    if (!handle.isOpen())
        return Result::fileNotOpen;
    return handle.flush() ? Result::ok : Result::fileIOError;
}

CommonResult CommonFile::seek(std::int64_t offset, int origin)
{
    const std::lock_guard hold(lock);
    if (!handle.isOpen())
        return Result::fileNotOpen;
    bool moved = false;
    switch (origin)
    {
    case ICommonStream::backFromEnd:
        // The offset counts backwards from the end, so its sign is turned: 10 means ten bytes
        // before the end.
        moved = handle.seek(-offset, NativeFile::fromEnd);
        break;
    case ICommonStream::fromCurrent:
        moved = handle.seek(offset, NativeFile::fromCurrent);
        break;
    // Any other origin value is taken as counting from the start.
    default:
        moved = handle.seek(offset, NativeFile::fromStart);
        break;
    }
    return moved ? Result::ok : Result::fileIOError;
}

std::int64_t CommonFile::getPosition()
{
    const std::lock_guard hold(lock);
    if (!handle.isOpen())
        throw Result::fileNotOpen;
    std::int64_t position = 0;
    if (!handle.tell(&position))
        throw Result::fileIOError;
    return position;
}

CommonResult CommonFile::setLength(std::int64_t length)
{
    const std::lock_guard hold(lock);
    if (!handle.isOpen())
        return Result::fileNotOpen;
    return handle.truncate(length) ? Result::ok : Result::fileIOError;
}

// Finds the length by seeking to the end and then returning to the old position. The lock is held
// throughout, so other locked calls do not see the position in between.
std::int64_t CommonFile::getLength()
{
    const std::lock_guard hold(lock);
    if (!handle.isOpen())
        throw Result::fileNotOpen;
    std::int64_t here = 0, end = 0;
    // The steps run in this order and stop at the first failure; if the last seek fails, the
    // position is not restored.
    if (!handle.tell(&here) || !handle.seek(0, NativeFile::fromEnd, &end) ||
        !handle.seek(here, NativeFile::fromStart))
        throw Result::fileIOError;
    return end;
}

bool CommonFile::isAtEnd()
{
    // A closed file counts as being at its end.
    if (!handle.isOpen())
        return true;
    try
    {
        return getPosition() >= getLength();
    }
    catch (CommonResult)
    {
        // A failure also counts as the end, so a loop that reads until the end stops instead of
        // running on.
        return true;
    }
}

} // namespace Tessera
