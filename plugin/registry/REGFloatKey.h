#pragma once

#include "registry/REGFixedKey.h"

namespace Tessera
{

/** "KFlt": a 32-bit float, text as "%f" (six decimals, always a point). */
class REGFloatKey : public REGFixedKey<float>
{
public:
    REGFloatKey() : REGFixedKey(REGType::floating) {}

    void readFromStream(const CommonStreamWrapper& stream) override { value = stream.readFloat(); }
    void writeToStream(const CommonStreamWrapper& stream) const override { stream.writeFloat(value); }
    CommonResult fromText(std::string_view text) override;
    CommonResult toText(std::string& text) const override;

protected:
    float fromLittleEndian(const std::uint8_t* le) const override;
    void toLittleEndian(std::uint8_t* le) const override;
};

} // namespace Tessera
