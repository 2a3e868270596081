#pragma once

#include "runtime/CommonMemStream.h"
#include "runtime/ICommonStream.h"

#include <string>
#include <string_view>
#include <vector>

namespace Tessera
{

/** Typed, big-endian access to a stream. Every failure is thrown as its result
    code; a read or write that moves fewer bytes than asked is a failure too
    (Result::endOfStream, Result::shortWrite), whatever the stream answered.
    After every transfer the stream's parent, if any, follows its position. */
class CommonStreamWrapper : public CommonInterfaceWrapper<ICommonStream>
{
public:
    /** Takes a reference to stream, which must not be null (Result::missingObject). */
    explicit CommonStreamWrapper(ICommonStream* stream);

    ICommonStream& stream() const { return *get(); }

    void read(void* buffer, std::int32_t count) const;
    void write(const void* buffer, std::int32_t count) const;

    std::uint32_t readUInt32() const;
    std::int32_t readInt32() const { return std::int32_t(readUInt32()); }
    float readFloat() const;
    std::uint8_t readByte() const;
    std::uint16_t readUInt16() const;

    void writeUInt32(std::uint32_t value) const;
    void writeInt32(std::int32_t value) const { writeUInt32(std::uint32_t(value)); }
    void writeFloat(float value) const;
    void writeByte(std::uint8_t value) const;
    void writeUInt16(std::uint16_t value) const;

    /** A 32-bit length, then the bytes. Reading refuses lengths above maxLength
        or beyond the stream's end (Result::endOfStream). */
    std::vector<std::uint8_t> readBlock(std::uint32_t maxLength = 0x7FFFFFFF) const;
    void writeBlock(const void* bytes, std::uint32_t length) const;

    std::int64_t position() const { return get()->GetPosition(); }
    void setPosition(std::int64_t p) const { throwIfFailed(get()->SetPosition(p)); }
};

/** A growable memory stream owned together with its typed wrapper. */
class CommonMemStreamWrapper : public CommonStreamWrapper
{
public:
    CommonMemStreamWrapper();
    /** A stream holding a copy of bytes, positioned at 0. */
    CommonMemStreamWrapper(const void* bytes, std::int32_t count);

    CommonMemStream& memStream() const { return *static_cast<CommonMemStream*>(get()); }
    const std::uint8_t* data() const { return memStream().data(); }
    std::int64_t size() const { return memStream().GetSize(); }
    std::vector<std::uint8_t> bytes() const { return {data(), data() + size()}; }

private:
    explicit CommonMemStreamWrapper(CommonMemStream* adopted);
};

} // namespace Tessera
