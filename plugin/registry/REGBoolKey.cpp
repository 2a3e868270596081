/*
 * Converts a boolean to and from its text and its four little-endian bytes. The stream methods use
 * the same two conversions as the raw form, so both forms hold identical bytes.
 */
#include "registry/REGBoolKey.h"

#include "runtime/ByteOrder.h"

namespace Tessera
{

void REGBoolKey::readFromStream(const CommonStreamWrapper& stream)
{
    std::uint8_t le[4];
    stream.read(le, 4);
    value = fromLittleEndian(le);
}

void REGBoolKey::writeToStream(const CommonStreamWrapper& stream) const
{
    std::uint8_t le[4];
    toLittleEndian(le);
    stream.write(le, 4);
}

CommonResult REGBoolKey::fromText(std::string_view text)
{
    if (text == "true")
        value = true;
    else if (text == "false")
        value = false;
    else
        return Result::registryFormat;
    return Result::ok;
}

CommonResult REGBoolKey::toText(std::string& text) const
{
    text = value ? "true" : "false";
    return Result::ok;
}

bool REGBoolKey::fromLittleEndian(const std::uint8_t* le) const
{
    // Testing against zero makes byte order harmless on reading: 00 00 00 01 is true as well.
    return ByteOrder::getLittle32(le) != 0;
}

void REGBoolKey::toLittleEndian(std::uint8_t* le) const
{
    ByteOrder::putLittle32(le, value ? 1 : 0);
}

} // namespace Tessera
