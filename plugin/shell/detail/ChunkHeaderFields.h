#pragma once

#include "runtime/CommonStreamWrapper.h"

#include <array>
#include <cstdint>

namespace Tessera::detail
{

/** Reads a header that starts with its own length H: the 32-bit fields within the
    first min(H, N) bytes are read, fields beyond H count as 0, and the stream
    continues after H bytes (so longer headers of later versions are skipped).
    Fields answers the values after the length field. */
template <std::size_t Fields>
std::array<std::uint32_t, Fields> readHeaderFields(const CommonStreamWrapper& stream)
{
    constexpr std::uint32_t known = 4 + 4 * Fields;
    const std::int64_t start = stream.position();
    const std::uint32_t length = stream.readUInt32();
    const std::uint32_t readable = length < known ? length : known;
    std::array<std::uint8_t, 4 * Fields> bytes{};
    if (readable > 4)
        stream.read(bytes.data(), std::int32_t(readable - 4));
    std::array<std::uint32_t, Fields> fields{};
    for (std::size_t f = 0; f < Fields; ++f)
        fields[f] = (std::uint32_t(bytes[4 * f]) << 24) | (std::uint32_t(bytes[4 * f + 1]) << 16) |
                    (std::uint32_t(bytes[4 * f + 2]) << 8) | std::uint32_t(bytes[4 * f + 3]);
    // A length below its own field's size would send the reader backwards.
    stream.setPosition(start + (length < 4 ? 4 : std::int64_t(length)));
    return fields;
}

/** Reads a tagged chunk header and refuses (Result::generalFailure) any other tag. */
inline void expectChunkHeader(const CommonStreamWrapper& stream, std::uint32_t type,
                              std::uint32_t id)
{
    const std::uint32_t readType = stream.readUInt32();
    const std::uint32_t readId = stream.readUInt32();
    stream.readUInt32(); // body length: the body's own fields say how far it goes
    if (readType != type || readId != id)
        throw Result::generalFailure;
}

/** Reads a 32-bit length and that many bytes, refusing lengths beyond the stream's
    end before anything is allocated. */
inline std::vector<std::uint8_t> readCountedBytes(const CommonStreamWrapper& stream)
{
    const std::uint32_t length = stream.readUInt32();
    const std::int64_t left = stream.stream().GetSize() - stream.position();
    if (std::int64_t(length) > left)
        throw Result::endOfStream;
    std::vector<std::uint8_t> bytes(length);
    if (length > 0)
        stream.read(bytes.data(), std::int32_t(length));
    return bytes;
}

} // namespace Tessera::detail
