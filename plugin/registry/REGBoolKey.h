#pragma once

#include "registry/REGFixedKey.h"

namespace Tessera
{

/** "KBoo": a boolean. Its stream form is, unlike every other number, the
    32-bit value 1 or 0 in little-endian order (01 00 00 00 for true). */
class REGBoolKey : public REGFixedKey<bool, 4>
{
public:
    REGBoolKey() : REGFixedKey(REGType::boolean) {}

    void readFromStream(const CommonStreamWrapper& stream) override;
    void writeToStream(const CommonStreamWrapper& stream) const override;
    /** Exactly "true" or "false". */
    CommonResult fromText(std::string_view text) override;
    CommonResult toText(std::string& text) const override;

protected:
    bool fromLittleEndian(const std::uint8_t* le) const override;
    void toLittleEndian(std::uint8_t* le) const override;
};

} // namespace Tessera
