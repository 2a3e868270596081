/*
 * Moves a byte string between its raw, stream and text forms without converting it, so zero bytes
 * inside the value survive in each of them.
 */
#include "registry/REGStringKey.h"

namespace Tessera
{

CommonResult REGStringKey::setRaw(const void* bytes, std::int32_t size)
{
    // Null is accepted only with size 0, which stores an empty value; a negative size would turn
    // into a huge one in the cast below.
    if (size < 0 || (size > 0 && !bytes))
        return Result::valueNotStored;
    value.assign(static_cast<const char*>(bytes), std::size_t(size));
    return Result::ok;
}

CommonResult REGStringKey::getRaw(std::vector<std::uint8_t>& bytes) const
{
    bytes.assign(value.begin(), value.end());
    return Result::ok;
}

void REGStringKey::readFromStream(const CommonStreamWrapper& stream)
{
    const auto bytes = stream.readBlock();
    value.assign(bytes.begin(), bytes.end());
}

void REGStringKey::writeToStream(const CommonStreamWrapper& stream) const
{
    stream.writeBlock(value.data(), std::uint32_t(value.size()));
}

CommonResult REGStringKey::fromText(std::string_view text)
{
    value = text;
    return Result::ok;
}

CommonResult REGStringKey::toText(std::string& text) const
{
    text = value;
    return Result::ok;
}

} // namespace Tessera
