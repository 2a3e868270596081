/*
 * Converts a float to and from text and its raw bytes; text without a number leaves the value
 * unchanged.
 */
#include "registry/REGFloatKey.h"

#include "registry/detail/REGTextScan.h"
#include "runtime/ByteOrder.h"

namespace Tessera
{

CommonResult REGFloatKey::fromText(std::string_view text)
{
    const auto v = detail::scanFloat(text);
    if (!v)
        return Result::registryFormat;
    value = *v;
    return Result::ok;
}

CommonResult REGFloatKey::toText(std::string& text) const
{
    text = detail::formatFloat(value);
    return Result::ok;
}

float REGFloatKey::fromLittleEndian(const std::uint8_t* le) const
{
    // The bits are reinterpreted, not converted as a number: 00 00 80 3F gives 0x3F800000, which
    // is 1.0.
    return ByteOrder::floatFromBits(ByteOrder::getLittle32(le));
}

void REGFloatKey::toLittleEndian(std::uint8_t* le) const
{
    ByteOrder::putLittle32(le, ByteOrder::floatBits(value));
}

} // namespace Tessera
