#pragma once

#include "platform/NativeFile.h"
#include "runtime/CommonFileSpec.h"
#include "runtime/CommonLock.h"

#include <cstdint>
#include <string_view>

namespace Tessera
{

/** A CommonFileSpec with a handle to the file, closed at first. Opening
    takes the mode word of Platform::NativeFile. Reading, writing and moving
    follow the file stream's rules: positions beyond the end are allowed, a
    short read succeeds, a short write answers Result::shortWrite.

    Used by one thread at a time: its lock is constructed disabled and only
    counts. Calls on a file that is not open answer Result::fileNotOpen. */
class CommonFile : public CommonFileSpec
{
public:
    CommonFile() = default;
    explicit CommonFile(const CommonFileSpec& spec);
    explicit CommonFile(std::string_view path);
    /** Closes the file when still open. */
    ~CommonFile();
    CommonFile(const CommonFile&) = delete;
    CommonFile& operator=(const CommonFile&) = delete;

    /** Result::fileOpenFailed when the file cannot be opened in that mode, is already
        open, or the path is a bare name (never looked up in the current folder). */
    CommonResult open(std::uint32_t modeWord);
    /** Flushes the file's buffers and closes it: Result::fileNotOpen when it is not
        open, Result::fileIOError when closing fails. */
    CommonResult close();
    bool isOpen() const { return handle.isOpen(); }

    CommonResult read(void* buffer, std::int32_t count, std::int32_t* done);
    CommonResult write(const void* buffer, std::int32_t count, std::int32_t* done);
    CommonResult flush();

    /** origin as for streams: 1 from the start, 2 back from the end, 3 from the
        current position; any other origin counts from the start. */
    CommonResult seek(std::int64_t offset, int origin);
    CommonResult setPosition(std::int64_t position) { return seek(position, 1); }
    /** Throws Result::fileNotOpen or Result::fileIOError. */
    std::int64_t getPosition();
    /** Cuts or extends the file; the position stays. */
    CommonResult setLength(std::int64_t length);
    /** Throws Result::fileNotOpen or Result::fileIOError. */
    std::int64_t getLength();
    /** Whether the position is at or after the end of the file; true when not open. */
    bool isAtEnd();

    CommonLock& getLock() { return lock; }

private:
    Platform::NativeFile handle;
    CommonLock lock{false};
};

} // namespace Tessera
