/*
 * Builds positioning, chunk headers and parent handling on top of Read, Write and GetSize. Seek
 * and FindChunk move through SetPosition, which keeps the position between 0 and the current size.
 * The chunk methods store and look for a header of three big-endian 32-bit words: type, id and
 * length. A counted reference to an optional parent lets SyncParent bring the parent to this
 * stream's position.
 */
#include "runtime/CommonStream.h"

#include "runtime/ByteOrder.h"

namespace Tessera
{

CommonStream::~CommonStream()
{
    if (parent)
        parent->Release();
}

CommonResult CommonStream::QueryInterface(const CommonGUID& iid, void** object)
{
    if (!object)
        return Result::nullArgument;
    if (iid == IID_ICommonStream || iid == IID_ICommonUnknown)
    {
        AddRef();
        *object = static_cast<ICommonStream*>(this);
        return Result::ok;
    }
    *object = nullptr;
    return Result::notSupported;
}

CommonResult CommonStream::SetPosition(std::int64_t target)
{
    if (target < 0)
    {
        position = 0;
        return Result::outOfRange;
    }
    const auto size = GetSize();
    if (target > size)
    {
        position = size;
        return Result::outOfRange;
    }
    position = target;
    return Result::ok;
}

CommonResult CommonStream::Seek(std::int64_t offset, int origin)
{
    switch (origin)
    {
    case fromStart:
        return SetPosition(offset);
    case backFromEnd:
        // The offset counts backwards: with a size of 10, an offset of 4 lands on 6, while 12
        // gives -2, which SetPosition turns into 0 and outOfRange.
        return SetPosition(GetSize() - offset);
    case fromCurrent:
        return SetPosition(position + offset);
    default:
        return Result::notSupported;
    }
}

CommonResult CommonStream::CopyFrom(ICommonStream*, std::int64_t, std::int64_t, std::int64_t* done)
{
    if (done)
        *done = 0;
    return Result::notSupported;
}

CommonResult CommonStream::WriteChunkHeader(std::uint32_t type, std::uint32_t id, std::uint32_t length)
{
    std::uint8_t header[12];
    ByteOrder::putBig32(header, type);
    ByteOrder::putBig32(header + 4, id);
    ByteOrder::putBig32(header + 8, length);
    std::int32_t done = 0;
    const auto r = Write(header, sizeof header, &done);
    if (failed(r))
        return r;
    return done == sizeof header ? Result::ok : Result::shortWrite;
}

// Leaves the position wherever the last read stopped, so FindChunk must set it again before
// another attempt. length is written only after type and id have matched.
bool CommonStream::chunkHeaderHere(std::uint32_t type, std::uint32_t id, std::uint32_t* length)
{
    std::uint8_t word[4];
    std::int32_t done = 0;
    auto readWord = [&] { return Read(word, 4, &done) == Result::ok && done == 4; };

    if (!readWord() || ByteOrder::getBig32(word) != type)
        return false;
    if (!readWord() || ByteOrder::getBig32(word) != id)
        return false;
    if (!readWord())
        return false;
    *length = ByteOrder::getBig32(word);
    return true;
}

CommonResult CommonStream::FindChunk(std::uint32_t type, std::uint32_t id, std::uint32_t* length)
{
    if (!length)
        return Result::nullArgument;

    const auto start = GetPosition();
    const auto size = GetSize();
    for (auto attempt = start;;)
    {
        // On success the position stays just behind the header, at the first byte of the chunk's
        // data.
        if (chunkHeaderHere(type, id, length))
            return Result::ok;
        // Advances one byte from the last attempt, not from where its reads ended, so a header at
        // an unaligned offset is found too.
        ++attempt;
        // A header needs at least this much data to be worth another attempt.
        if (size - attempt < 9 || failed(SetPosition(attempt)))
            break;
    }
    SetPosition(start);
    return Result::chunkNotFound;
}

CommonResult CommonStream::SetParent(ICommonStream* newParent)
{
    // Taking the new reference first keeps the object alive when the same parent is set again and
    // this stream holds its last reference.
    if (newParent)
        newParent->AddRef();
    if (parent)
        parent->Release();
    parent = newParent;
    return Result::ok;
}

CommonResult CommonStream::SyncParent()
{
    return parent ? parent->SetPosition(GetPosition()) : Result::ok;
}

} // namespace Tessera
