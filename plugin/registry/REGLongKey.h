/*
 * Defines a key whose signed 32-bit value is held by its base and travels as a stream integer, as
 * decimal text, or as raw bytes through the two little-endian hooks.
 */
#pragma once

#include "registry/REGFixedKey.h"

namespace Tessera
{

/** "KLng": a signed 32-bit integer, text in decimal. */
class REGLongKey : public REGFixedKey<std::int32_t>
{
public:
    REGLongKey() : REGFixedKey(REGType::longInt) {}

    void readFromStream(const CommonStreamWrapper& stream) override { value = stream.readInt32(); }
    void writeToStream(const CommonStreamWrapper& stream) const override { stream.writeInt32(value); }
    CommonResult fromText(std::string_view text) override;
    CommonResult toText(std::string& text) const override;

protected:
    // Returns the decoded number without storing it, hence const.
    std::int32_t fromLittleEndian(const std::uint8_t* le) const override;
    void toLittleEndian(std::uint8_t* le) const override;
};

} // namespace Tessera
