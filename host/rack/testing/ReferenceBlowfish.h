#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sonaro::testing
{

/** Blowfish written for the tests from its published description, sharing
    nothing with JUCE: its P-array and S-boxes are the hexadecimal digits of
    pi's fraction, computed here (Machin's formula in fixed point). Blocks
    are two 32-bit halves, each read from the bytes in little-endian order,
    which is the order JUCE's BlowFish uses on the machines the program
    runs on. */
class ReferenceBlowfish
{
public:
    explicit ReferenceBlowfish(const std::vector<std::uint8_t>& key);

    void encryptBlock(std::uint32_t& left, std::uint32_t& right) const;
    void decryptBlock(std::uint32_t& left, std::uint32_t& right) const;

    /** Every whole 8-byte block of bytes, in place, nothing added. */
    std::string encryptBlocks(std::string bytes) const;
    std::string decryptBlocks(std::string bytes) const;

private:
    std::uint32_t f(std::uint32_t x) const;

    std::uint32_t p[18];
    std::uint32_t s[4][256];
};

} // namespace sonaro::testing
