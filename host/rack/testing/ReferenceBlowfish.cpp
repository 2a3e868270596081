/*
 * Derives Blowfish's tables from pi and runs the cipher with plain loops. The fixed-point helpers
 * work on big numbers stored with the most significant word first, and piFractionWords() combines
 * them into the digits. The constructor copies those digits into p and s, mixes the key into p,
 * then replaces both tables by encrypting with them as they change, so the order of its steps
 * decides the result. After that the tables stay fixed and the const methods can be called in any
 * order.
 */
#include "rack/testing/ReferenceBlowfish.h"

#include <cstring>
#include <utility>

namespace sonaro::testing
{

namespace
{
/** Fixed-point numbers: word 0 the integer part, then 32-bit fraction words. */
using Fixed = std::vector<std::uint32_t>;

// Long division from the most significant word down. The remainder stays below the divisor, so
// each quotient fits 32 bits: {1, 0} divided by 5 gives 0 with remainder 1, then 2^32 / 5 =
// 0x33333333. What is left after the last word is dropped.
void divideBy(Fixed& x, std::uint32_t divisor)
{
    std::uint64_t remainder = 0;
    for (auto& word : x)
    {
        const std::uint64_t value = (remainder << 32) | word;
        word = std::uint32_t(value / divisor);
        remainder = value % divisor;
    }
}

// Runs from the least significant word up with a carry of -1, 0 or 1. y must have at least as many
// words as x, and a carry out of word 0 is lost.
void addTo(Fixed& x, const Fixed& y, bool subtract)
{
    std::int64_t carry = 0;
    for (std::size_t i = x.size(); i-- > 0;)
    {
        std::int64_t value = std::int64_t(x[i]) + (subtract ? -std::int64_t(y[i]) : std::int64_t(y[i])) + carry;
        carry = 0;
        if (value < 0)
        {
            value += std::int64_t(1) << 32;
            carry = -1;
        }
        else if (value >= (std::int64_t(1) << 32))
        {
            value -= std::int64_t(1) << 32;
            carry = 1;
        }
        x[i] = std::uint32_t(value);
    }
}

void multiplyBy(Fixed& x, std::uint32_t factor)
{
    std::uint64_t carry = 0;
    for (std::size_t i = x.size(); i-- > 0;)
    {
        const std::uint64_t value = std::uint64_t(x[i]) * factor + carry;
        x[i] = std::uint32_t(value);
        carry = value >> 32;
    }
}

bool isZero(const Fixed& x)
{
    for (auto word : x)
        if (word != 0)
            return false;
    return true;
}

/** arctan(1 / x) = sum over k of (-1)^k / ((2k + 1) x^(2k + 1)). */
Fixed arctanOfInverse(std::uint32_t x, std::size_t words)
{
    Fixed power(words, 0), sum(words, 0);
    power[0] = 1;
    divideBy(power, x);
    // Each pass divides power by x squared, so it reaches zero after finitely many terms. For x =
    // 239 the square is 57121, which fits the 32-bit divisor.
    for (std::uint32_t k = 0; !isZero(power); ++k)
    {
        Fixed term = power;
        divideBy(term, 2 * k + 1);
        addTo(sum, term, k % 2 == 1);
        divideBy(power, x * x);
    }
    return sum;
}

/** The first count 32-bit words of pi's fraction. */
std::vector<std::uint32_t> piFractionWords(std::size_t count)
{
    // Machin's formula is pi = 16 arctan(1/5) - 4 arctan(1/239). Each division cuts off its last
    // digits, and the four guard words keep that error below the words returned.
    const std::size_t words = count + 1 + 4; // integer part and guard words
    Fixed pi = arctanOfInverse(5, words);
    multiplyBy(pi, 16);
    Fixed small = arctanOfInverse(239, words);
    multiplyBy(small, 4);
    addTo(pi, small, true);
    // Word 0 holds the integer part 3 and is skipped.
    return {pi.begin() + 1, pi.begin() + 1 + std::ptrdiff_t(count)};
}

std::uint32_t readLittle(const char* bytes)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | std::uint8_t(bytes[i]);
    return value;
}

void writeLittle(char* bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(std::uint8_t(value >> (8 * i)));
}
} // namespace

ReferenceBlowfish::ReferenceBlowfish(const std::vector<std::uint8_t>& key)
{
    // Computed once and shared by all instances: 18 words for p, then 4 * 256 = 1024 for s.
    static const std::vector<std::uint32_t> digits = piFractionWords(18 + 4 * 256);
    std::memcpy(p, digits.data(), sizeof(p));
    std::memcpy(s, digits.data() + 18, sizeof(s));

    std::size_t next = 0;
    for (auto& word : p)
    {
        std::uint32_t keyWord = 0;
        // Key bytes are taken high byte first and start over at the key's end: the key 1, 2, 3
        // gives 0x01020301, then 0x02030102. The key must not be empty, as its size is the
        // divisor.
        for (int i = 0; i < 4; ++i)
            keyWord = (keyWord << 8) | key[next++ % key.size()];
        word ^= keyWord;
    }
    // The block starts at zero and is never reset: each result is stored in the tables and is also
    // the input of the next encryption, on from p into s.
    std::uint32_t left = 0, right = 0;
    for (int i = 0; i < 18; i += 2)
    {
        encryptBlock(left, right);
        p[i] = left;
        p[i + 1] = right;
    }
    for (auto& box : s)
        for (int i = 0; i < 256; i += 2)
        {
            encryptBlock(left, right);
            box[i] = left;
            box[i + 1] = right;
        }
}

std::uint32_t ReferenceBlowfish::f(std::uint32_t x) const
{
    return ((s[0][x >> 24] + s[1][(x >> 16) & 0xFF]) ^ s[2][(x >> 8) & 0xFF]) + s[3][x & 0xFF];
}

void ReferenceBlowfish::encryptBlock(std::uint32_t& left, std::uint32_t& right) const
{
    for (int i = 0; i < 16; ++i)
    {
        left ^= p[i];
        right ^= f(left);
        std::swap(left, right);
    }
    // Takes back the swap of the last round, so the two remaining words of p meet the right
    // halves.
    std::swap(left, right);
    right ^= p[16];
    left ^= p[17];
}

void ReferenceBlowfish::decryptBlock(std::uint32_t& left, std::uint32_t& right) const
{
    // The same rounds with p read backwards, 17 down to 2 here and then 1 and 0, which undoes
    // encryptBlock().
    for (int i = 17; i > 1; --i)
    {
        left ^= p[i];
        right ^= f(left);
        std::swap(left, right);
    }
    std::swap(left, right);
    right ^= p[1];
    left ^= p[0];
}

std::string ReferenceBlowfish::encryptBlocks(std::string bytes) const
{
    // Bytes after the last whole block stay as they are: of 20 bytes, 0 to 15 are encrypted.
    // Adding to i, rather than subtracting from the unsigned size, keeps inputs under 8 bytes out
    // of the loop.
    for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8)
    {
        std::uint32_t left = readLittle(&bytes[i]), right = readLittle(&bytes[i + 4]);
        encryptBlock(left, right);
        writeLittle(&bytes[i], left);
        writeLittle(&bytes[i + 4], right);
    }
    return bytes;
}

std::string ReferenceBlowfish::decryptBlocks(std::string bytes) const
{
    for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8)
    {
        std::uint32_t left = readLittle(&bytes[i]), right = readLittle(&bytes[i + 4]);
        decryptBlock(left, right);
        writeLittle(&bytes[i], left);
        writeLittle(&bytes[i + 4], right);
    }
    return bytes;
}

} // namespace sonaro::testing
