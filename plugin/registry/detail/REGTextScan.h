#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tessera::detail
{

/** Readers and writers for the numbers of the preference text form. They
    accept what the C library's "%x", "%d" and "%f" conversions accept (leading
    blanks, a sign, "0x"), but never depend on the process's locale: a host
    running under a locale with a decimal comma still reads and writes "1.500000". */

/** A hex number at the front of text; advances past it. */
std::optional<std::uint32_t> scanHex(std::string_view& text);
std::optional<std::int32_t> scanDecimal(std::string_view text);
std::optional<float> scanFloat(std::string_view text);

/** printf "%f": six decimals. */
std::string formatFloat(float value);
/** printf "%0.2x" of a value (at least two lower-case digits). */
std::string formatHex2(std::uint32_t value);

} // namespace Tessera::detail
