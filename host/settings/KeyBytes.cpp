/*
 * Turns hexadecimal text into key bytes, two digits per byte with the high one first, and gives up
 * at the first bad digit.
 */
#include "settings/KeyBytes.h"

namespace sonaro
{

namespace
{
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Outside 0 to 15, so the caller can tell it from a digit.
    return -1;
}
} // namespace

std::optional<KeyBytes> keyBytesFromHex(std::string_view hex)
{
    KeyBytes key{};
    // Checked first, so the indexes below stay within the text.
    if (hex.size() != key.size() * 2)
        return std::nullopt;
    for (std::size_t i = 0; i < key.size(); ++i)
    {
        const int high = hexDigit(hex[2 * i]);
        const int low = hexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // "a7" gives 10 * 16 + 7 = 167.
        key[i] = std::uint8_t(high * 16 + low);
    }
    return key;
}

} // namespace sonaro
