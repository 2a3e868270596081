/*
 * Assembles chunk data for tests as a growing byte vector. The writers append and return the same
 * object, so calls chain in the order of the bytes. A body is finished first and then wrapped by
 * chunk, because the header in front of it holds its length.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Tessera::testing
{

/** Builds chunk bytes by hand, big-endian, independently of the chunk writers. */
struct ChunkBytes
{
    std::vector<std::uint8_t> bytes;

    ChunkBytes& u32(std::uint32_t v)
    {
        // Highest byte first: 0x01020304 is stored as 01 02 03 04.
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(std::uint8_t(v >> shift));
        return *this;
    }
    ChunkBytes& tag(const char (&t)[5])
    {
        bytes.insert(bytes.end(), t, t + 4);
        return *this;
    }
    ChunkBytes& f32(float f)
    {
        std::uint32_t v;
        std::memcpy(&v, &f, 4);
        return u32(v);
    }
    /** Length with the zero byte, then the text and the zero. */
    ChunkBytes& name(const std::string& text)
    {
        u32(std::uint32_t(text.size() + 1));
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
        return *this;
    }
    ChunkBytes& append(const ChunkBytes& other)
    {
        bytes.insert(bytes.end(), other.bytes.begin(), other.bytes.end());
        return *this;
    }
    /** A tagged header "TSFC"/id around body. */
    static ChunkBytes chunk(const char (&id)[5], const ChunkBytes& body)
    {
        ChunkBytes c;
        c.tag("TSFC").tag(id).u32(std::uint32_t(body.bytes.size())).append(body);
        return c;
    }
    static ChunkBytes parameterRecord(std::uint32_t uniqueID, int index, std::uint32_t valueBits)
    {
        ChunkBytes body;
        // The leading 20 counts the five four-byte fields after it, the later 4 just the value, so
        // the body is 24 bytes and the finished chunk 36.
        body.u32(20).u32(uniqueID).tag("0100").u32(std::uint32_t(index)).u32(4).u32(valueBits);
        return chunk("APar", body);
    }
    static std::uint32_t bitsOf(float f)
    {
        std::uint32_t v;
        std::memcpy(&v, &f, 4);
        return v;
    }
};

} // namespace Tessera::testing
