/*
 * Converts a signed 32-bit key value to and from decimal text and little-endian bytes, with the
 * text scanned before the value is replaced.
 */
#include "registry/REGLongKey.h"

#include "registry/detail/REGTextScan.h"
#include "runtime/ByteOrder.h"

namespace Tessera
{

CommonResult REGLongKey::fromText(std::string_view text)
{
    const auto v = detail::scanDecimal(text);
    // Text with no number at its front is refused and the old value stays.
    if (!v)
        return Result::registryFormat;
    value = *v;
    return Result::ok;
}

CommonResult REGLongKey::toText(std::string& text) const
{
    text = std::to_string(value);
    return Result::ok;
}

std::int32_t REGLongKey::fromLittleEndian(const std::uint8_t* le) const
{
    return std::int32_t(ByteOrder::getLittle32(le));
}

void REGLongKey::toLittleEndian(std::uint8_t* le) const
{
    ByteOrder::putLittle32(le, std::uint32_t(value));
}

} // namespace Tessera
