#pragma once

#include "runtime/CommonUnknown.h"

#include <cstdint>

namespace Tessera
{

constexpr CommonGUID IID_ICommonStream{0x5453F001, 0x0C0D, 0x4E31, {0x9A, 0x52, 0x11, 0x7E, 0x5D, 0x0B, 0xA4, 0x01}};

/** A byte stream with a position. Positions and sizes are signed 64-bit byte
    counts. Streams are used by one thread at a time; references may be taken
    and dropped from any thread. */
class ICommonStream : public ICommonUnknown
{
public:
    enum SeekOrigin
    {
        fromStart = 1,
        backFromEnd = 2, ///< the offset is a distance back from the end
        fromCurrent = 3
    };

    enum Capabilities : std::uint32_t
    {
        readable = 1,
        writable = 2
    };

    virtual std::int64_t GetPosition() = 0;
    virtual CommonResult SetPosition(std::int64_t position) = 0;
    virtual CommonResult Seek(std::int64_t offset, int origin) = 0;
    virtual std::int64_t GetSize() = 0;
    virtual CommonResult SetSize(std::int64_t size) = 0;
    virtual std::uint32_t GetCapabilities() = 0;
    /** Reads up to count bytes at the position and advances by the bytes read. */
    virtual CommonResult Read(void* buffer, std::int32_t count, std::int32_t* done) = 0;
    /** Writes count bytes at the position and advances by the bytes written. */
    virtual CommonResult Write(const void* buffer, std::int32_t count, std::int32_t* done) = 0;
    virtual CommonResult CopyFrom(ICommonStream* source, std::int64_t sourceOffset,
                                  std::int64_t count, std::int64_t* done) = 0;
    /** Writes the 12-byte tagged chunk header at the position. */
    virtual CommonResult WriteChunkHeader(std::uint32_t type, std::uint32_t id, std::uint32_t length) = 0;
    /** Searches forward, at every byte offset, for a chunk header of this type and
        identifier; on success the position is just after the header. */
    virtual CommonResult FindChunk(std::uint32_t type, std::uint32_t id, std::uint32_t* length) = 0;
    /** Attaches a stream whose position follows this one (takes a reference). */
    virtual CommonResult SetParent(ICommonStream* parent) = 0;
    /** Moves the parent, if any, to this stream's position. */
    virtual CommonResult SyncParent() = 0;

protected:
    ~ICommonStream() = default;
};

} // namespace Tessera
