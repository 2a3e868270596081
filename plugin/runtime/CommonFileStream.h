#pragma once

#include "platform/NativeFile.h"
#include "runtime/CommonStream.h"

namespace Tessera
{

/** A stream over a file, opened with the mode word of Platform::NativeFile.
    Unlike memory streams, positions beyond the end are allowed and a short
    read still succeeds (`done` tells how much came). */
class CommonFileStream : public CommonStream
{
public:
    CommonFileStream() = default;

    /** Result::fileOpenFailed when the file cannot be opened in that mode. */
    CommonResult open(const char* path, std::uint32_t modeWord);
    /** Result::fileNotOpen when not open, Result::fileIOError when closing fails. */
    CommonResult close();
    bool isOpen() const { return file.isOpen(); }

    /** Throws Result::fileIOError when the system cannot tell. */
    std::int64_t GetPosition() override;
    CommonResult SetPosition(std::int64_t target) override;
    CommonResult Seek(std::int64_t offset, int origin) override;
    std::int64_t GetSize() override;
    CommonResult SetSize(std::int64_t size) override;
    std::uint32_t GetCapabilities() override { return readable | writable; }
    CommonResult Read(void* buffer, std::int32_t count, std::int32_t* done) override;
    CommonResult Write(const void* buffer, std::int32_t count, std::int32_t* done) override;

private:
    ~CommonFileStream() override = default;

    Platform::NativeFile file;
};

} // namespace Tessera
