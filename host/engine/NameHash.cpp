/*
 * Folds a text into 32 bits byte by byte; each byte changes the low byte and also picks the
 * rotation.
 */
#include "engine/NameHash.h"

#include <bit>
#include <cstdio>

namespace sonaro::NameHash
{

std::uint32_t of(std::string_view bytes)
{
    std::uint32_t h = 0;
    for (const char ch : bytes)
    {
        const auto c = std::uint8_t(ch);
        if (c == 0)
            break; // the text ends at its terminating zero
        const auto low = std::uint8_t(h);
        // Must come before the low byte changes; the cast wraps a negative difference modulo 256.
        const auto shift = std::uint8_t(low - c);
        h = (h & 0xFFFFFF00u) | std::uint8_t(low ^ c);
        h = std::rotr(h, shift % 32);
    }
    return h;
}

std::string keyName(std::uint32_t h)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08X", unsigned(h));
    return text;
}

} // namespace sonaro::NameHash
