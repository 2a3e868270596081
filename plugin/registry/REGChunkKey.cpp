/*
 * Moves a block of bytes between its raw, stream and text forms. Raw and stream data are taken
 * whole, while text is read one hex number at a time.
 */
#include "registry/REGChunkKey.h"

#include "registry/detail/REGTextScan.h"

namespace Tessera
{

CommonResult REGChunkKey::setRaw(const void* bytes, std::int32_t size)
{
    if (size < 0 || (size > 0 && !bytes))
        return Result::valueNotStored;
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    value.assign(p, p + size);
    return Result::ok;
}

CommonResult REGChunkKey::getRaw(std::vector<std::uint8_t>& bytes) const
{
    bytes = value;
    return Result::ok;
}

void REGChunkKey::readFromStream(const CommonStreamWrapper& stream)
{
    value = stream.readBlock();
}

void REGChunkKey::writeToStream(const CommonStreamWrapper& stream) const
{
    stream.writeBlock(value.data(), std::uint32_t(value.size()));
}

CommonResult REGChunkKey::fromText(std::string_view text)
{
    const auto count = detail::scanHex(text);
    if (!count)
        return Result::registryFormat;
    std::vector<std::uint8_t> bytes;
    // Each scanHex call continues where the last one stopped. Bytes gather in a local vector that
    // grows only as they are read, so a huge count with little text fails early and leaves the
    // value alone.
    for (std::uint32_t i = 0; i < *count; ++i)
    {
        const auto b = detail::scanHex(text);
        if (!b)
            return Result::registryFormat;
        bytes.push_back(std::uint8_t(*b));
    }
    value = std::move(bytes);
    return Result::ok;
}

CommonResult REGChunkKey::toText(std::string& text) const
{
    // Each byte takes three characters; refuse before building a long text.
    if (value.size() > maxTextLength / 3)
        return Result::valueNotStored;
    std::string out = detail::formatHex2(std::uint32_t(value.size())) + ' ';
    for (auto b : value)
        out += detail::formatHex2(b) + ' ';
    // The count needs room too: 339 bytes pass the first check, but 3 + 1 + 1017 = 1021 characters
    // are refused here.
    if (out.size() > maxTextLength)
        return Result::valueNotStored;
    text = std::move(out);
    return Result::ok;
}

} // namespace Tessera
