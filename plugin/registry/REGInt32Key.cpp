/*
 * Converts an unsigned 32-bit number to and from hex text and little-endian raw bytes. Reading
 * accepts fewer than eight digits, writing pads to eight.
 */
#include "registry/REGInt32Key.h"

#include "registry/detail/REGTextScan.h"
#include "runtime/ByteOrder.h"

namespace Tessera
{

CommonResult REGInt32Key::fromText(std::string_view text)
{
    const auto v = detail::scanHex(text);
    if (!v)
        return Result::registryFormat;
    value = *v;
    return Result::ok;
}

CommonResult REGInt32Key::toText(std::string& text) const
{
    const auto digits = detail::formatHex2(value);
    // A 32-bit value has at most eight hex digits, so the subtraction cannot wrap; "ab" gets six
    // zeros.
    text = std::string(8 - digits.size(), '0') + digits;
    return Result::ok;
}

std::uint32_t REGInt32Key::fromLittleEndian(const std::uint8_t* le) const
{
    return ByteOrder::getLittle32(le);
}

void REGInt32Key::toLittleEndian(std::uint8_t* le) const
{
    ByteOrder::putLittle32(le, value);
}

} // namespace Tessera
