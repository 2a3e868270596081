/*
 * Turns a stream's result codes and byte counts into exceptions and adds typed big-endian access.
 * The typed methods convert through ByteOrder and move their bytes through read and write, so the
 * check for short transfers and the parent's update live in those two places. Blocks are a 32-bit
 * length followed by that many bytes.
 */
#include "runtime/CommonStreamWrapper.h"

#include "runtime/ByteOrder.h"

namespace Tessera
{

CommonStreamWrapper::CommonStreamWrapper(ICommonStream* s) : CommonInterfaceWrapper(s)
{
    if (!s)
        throw Result::missingObject;
}

void CommonStreamWrapper::read(void* buffer, std::int32_t count) const
{
    std::int32_t done = 0;
    throwIfFailed(get()->Read(buffer, count, &done));
    // A stream may report success and still deliver less, so the count is checked separately. A
    // short read throws before SyncParent, leaving the parent where it was.
    if (done != count)
        throw Result::endOfStream;
    throwIfFailed(get()->SyncParent());
}

void CommonStreamWrapper::write(const void* buffer, std::int32_t count) const
{
    std::int32_t done = 0;
    throwIfFailed(get()->Write(buffer, count, &done));
    if (done != count)
        throw Result::shortWrite;
    throwIfFailed(get()->SyncParent());
}

std::uint32_t CommonStreamWrapper::readUInt32() const
{
    std::uint8_t b[4];
    read(b, 4);
    return ByteOrder::getBig32(b);
}

std::uint16_t CommonStreamWrapper::readUInt16() const
{
    std::uint8_t b[2];
    read(b, 2);
    return ByteOrder::getBig16(b);
}

float CommonStreamWrapper::readFloat() const
{
    return ByteOrder::floatFromBits(readUInt32());
}

std::uint8_t CommonStreamWrapper::readByte() const
{
    std::uint8_t b = 0;
    read(&b, 1);
    return b;
}

void CommonStreamWrapper::writeUInt32(std::uint32_t value) const
{
    std::uint8_t b[4];
    ByteOrder::putBig32(b, value);
    write(b, 4);
}

void CommonStreamWrapper::writeUInt16(std::uint16_t value) const
{
    std::uint8_t b[2];
    ByteOrder::putBig16(b, value);
    write(b, 2);
}

void CommonStreamWrapper::writeFloat(float value) const
{
    writeUInt32(ByteOrder::floatBits(value));
}

void CommonStreamWrapper::writeByte(std::uint8_t value) const
{
    write(&value, 1);
}

std::vector<std::uint8_t> CommonStreamWrapper::readBlock(std::uint32_t maxLength) const
{
    const auto length = readUInt32();
    // Measured after the length word has been consumed, so it counts only the bytes that can
    // belong to the block. Checking it before the vector is created keeps a corrupt length from
    // causing a huge allocation. A refusal leaves the position behind the length word.
    const auto left = get()->GetSize() - get()->GetPosition();
    if (length > maxLength || std::int64_t(length) > left)
        throw Result::endOfStream;
    std::vector<std::uint8_t> bytes(length);
    read(bytes.data(), std::int32_t(length));
    return bytes;
}

void CommonStreamWrapper::writeBlock(const void* bytes, std::uint32_t length) const
{
    // write takes a signed 32-bit count. Refusing here, before the length goes out, leaves the
    // stream untouched.
    if (length > 0x7FFFFFFFu)
        throw Result::outOfRange;
    writeUInt32(length);
    write(bytes, std::int32_t(length));
}

CommonMemStreamWrapper::CommonMemStreamWrapper(CommonMemStream* adopted) : CommonStreamWrapper(adopted)
{
    adopted->Release(); // the wrapper's own reference is the only one left
}

CommonMemStreamWrapper::CommonMemStreamWrapper() : CommonMemStreamWrapper(new CommonMemStream()) {}

CommonMemStreamWrapper::CommonMemStreamWrapper(const void* bytes, std::int32_t count)
    : CommonMemStreamWrapper(new CommonMemStream(count))
{
    write(bytes, count);
    // Writing left the position at the end; readers expect to start at the first byte.
    setPosition(0);
}

} // namespace Tessera
