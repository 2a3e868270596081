/*
 * Turns a byte into hex text and back, keeping the old value when no number can be read.
 */
#include "registry/REGByteKey.h"

#include "registry/detail/REGTextScan.h"

namespace Tessera
{

CommonResult REGByteKey::fromText(std::string_view text)
{
    const auto v = detail::scanHex(text);
    if (!v)
        return Result::registryFormat;
    value = std::uint8_t(*v);
    return Result::ok;
}

CommonResult REGByteKey::toText(std::string& text) const
{
    // The cast to int8_t extends the sign: 0x80 becomes -128, then 0xFFFFFF80.
    text = detail::formatHex2(std::uint32_t(std::int32_t(std::int8_t(value))));
    return Result::ok;
}

} // namespace Tessera
