/*
 * Declares the unsigned integer key: the base class handles the raw form through the two protected
 * conversions, and the stream methods bypass them.
 */
#pragma once

#include "registry/REGFixedKey.h"

namespace Tessera
{

/** "KI32": an unsigned 32-bit integer, text as eight hex digits. */
class REGInt32Key : public REGFixedKey<std::uint32_t>
{
public:
    REGInt32Key() : REGFixedKey(REGType::int32) {}

    // The stream is big-endian, so it must not share the little-endian conversions below.
    void readFromStream(const CommonStreamWrapper& stream) override { value = stream.readUInt32(); }
    void writeToStream(const CommonStreamWrapper& stream) const override { stream.writeUInt32(value); }
    CommonResult fromText(std::string_view text) override;
    CommonResult toText(std::string& text) const override;

protected:
    std::uint32_t fromLittleEndian(const std::uint8_t* le) const override;
    void toLittleEndian(std::uint8_t* le) const override;
};

} // namespace Tessera
