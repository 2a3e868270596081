/*
 * Converts a class identifier between its structure and the raw, stream and text forms. Raw bytes
 * hold the three leading numbers in little-endian order and the stream holds them big-endian, so
 * the two must not be exchanged; the last eight bytes are the same in both. Text is read by
 * position, with hexField decoding one field at a time.
 */
#include "registry/REGClassIDKey.h"

#include "runtime/ByteOrder.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace Tessera
{

namespace
{
/** The hexadecimal number in text[at, at + digits); false unless every character is a hex digit. */
bool hexField(std::string_view text, std::size_t at, std::size_t digits, std::uint32_t& out)
{
    // The caller must make sure that at + digits lies within text, since the characters are
    // indexed without a check. For "BE" the loop gives 11, then 11 * 16 + 14 = 190.
    out = 0;
    for (std::size_t i = at; i < at + digits; ++i)
    {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!std::isxdigit(c))
            return false;
        out = out * 16 + std::uint32_t(std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10);
    }
    return true;
}
} // namespace

CommonResult REGClassIDKey::setRaw(const void* bytes, std::int32_t size)
{
    // Size 0 resets the identifier, whatever the pointer; otherwise exactly 16 bytes are needed.
    if (size == 0)
    {
        value = {};
        return Result::ok;
    }
    if (size != 16 || !bytes)
        return Result::valueNotStored;
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    value.data1 = ByteOrder::getLittle32(p);
    value.data2 = std::uint16_t(p[4] | (p[5] << 8));
    value.data3 = std::uint16_t(p[6] | (p[7] << 8));
    std::memcpy(value.data4, p + 8, 8);
    return Result::ok;
}

CommonResult REGClassIDKey::getRaw(std::vector<std::uint8_t>& bytes) const
{
    bytes.resize(16);
    ByteOrder::putLittle32(bytes.data(), value.data1);
    bytes[4] = std::uint8_t(value.data2);
    bytes[5] = std::uint8_t(value.data2 >> 8);
    bytes[6] = std::uint8_t(value.data3);
    bytes[7] = std::uint8_t(value.data3 >> 8);
    std::memcpy(bytes.data() + 8, value.data4, 8);
    return Result::ok;
}

void REGClassIDKey::readFromStream(const CommonStreamWrapper& stream)
{
    CommonGUID id;
    id.data1 = stream.readUInt32();
    id.data2 = stream.readUInt16();
    id.data3 = stream.readUInt16();
    stream.read(id.data4, 8);
    value = id;
}

void REGClassIDKey::writeToStream(const CommonStreamWrapper& stream) const
{
    stream.writeUInt32(value.data1);
    stream.writeUInt16(value.data2);
    stream.writeUInt16(value.data3);
    stream.write(value.data4, 8);
}

CommonResult REGClassIDKey::fromText(std::string_view text)
{
    // This check keeps every index below in range, the last pair ending at 34 + 2 = 36. Characters
    // after the 36th are ignored.
    if (text.size() < textLength)
        return Result::registryFormat;
    // Where each of the last eight bytes starts; the jump from 21 to 24 steps over the dash at 23.
    static constexpr std::size_t pairs[8] = {19, 21, 24, 26, 28, 30, 32, 34};
    CommonGUID id;
    std::uint32_t d2 = 0, d3 = 0, b = 0;
    if (!hexField(text, 0, 8, id.data1) || !hexField(text, 9, 4, d2) || !hexField(text, 14, 4, d3))
        return Result::registryFormat;
    id.data2 = std::uint16_t(d2);
    id.data3 = std::uint16_t(d3);
    for (int i = 0; i < 8; ++i)
    {
        if (!hexField(text, pairs[i], 2, b))
            return Result::registryFormat;
        id.data4[i] = std::uint8_t(b);
    }
    // Assigned only after every field has been read, so bad text leaves the old identifier in
    // place.
    value = id;
    return Result::ok;
}

CommonResult REGClassIDKey::toText(std::string& text) const
{
    char out[textLength + 1];
    const auto& d = value.data4;
    // The precision pads with zeros, so 0x12 in a four-digit field prints "0012" and the text has
    // 36 characters for any value.
    std::snprintf(out, sizeof out, "%8.8X-%4.4X-%4.4X-%2.2X%2.2X-%2.2X%2.2X%2.2X%2.2X%2.2X%2.2X",
                  unsigned(value.data1), unsigned(value.data2), unsigned(value.data3), d[0], d[1], d[2],
                  d[3], d[4], d[5], d[6], d[7]);
    text = out;
    return Result::ok;
}

} // namespace Tessera
