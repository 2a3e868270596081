#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace sonaro
{

/** A 12-byte Blowfish key, the form of every key that is a setting of the build
    (effect files, the service configuration). */
using KeyBytes = std::array<std::uint8_t, 12>;

/** A key written as 24 hexadecimal digits, either case; nothing for other text. */
std::optional<KeyBytes> keyBytesFromHex(std::string_view hex);

} // namespace sonaro
