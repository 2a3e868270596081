/*
 * Reads and writes integers byte by byte with shifts, so the result does not depend on the
 * processor's byte order or on the alignment of the pointer. Callers must provide two or four
 * accessible bytes, as nothing is checked here.
 */
#pragma once

#include <bit>
#include <cstdint>

namespace Tessera::ByteOrder
{

/** Every binary format of the plug-in is big-endian, whatever the processor. */
inline void putBig32(std::uint8_t* p, std::uint32_t v)
{
    // The highest byte goes first: 0x01020304 is stored as 01 02 03 04.
    p[0] = std::uint8_t(v >> 24);
    p[1] = std::uint8_t(v >> 16);
    p[2] = std::uint8_t(v >> 8);
    p[3] = std::uint8_t(v);
}

inline std::uint32_t getBig32(const std::uint8_t* p)
{
    // Each byte is widened before its shift; otherwise it would promote to signed int, and a byte
    // of 0x80 or more would be shifted into the sign bit.
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

inline void putBig16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = std::uint8_t(v >> 8);
    p[1] = std::uint8_t(v);
}

inline std::uint16_t getBig16(const std::uint8_t* p)
{
    return std::uint16_t((p[0] << 8) | p[1]);
}

inline void putLittle32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    p[2] = std::uint8_t(v >> 16);
    p[3] = std::uint8_t(v >> 24);
}

inline std::uint32_t getLittle32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

// Copies the bit pattern without converting the number: 1.0f gives 0x3F800000.
inline std::uint32_t floatBits(float f) { return std::bit_cast<std::uint32_t>(f); }
inline float floatFromBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

} // namespace Tessera::ByteOrder
