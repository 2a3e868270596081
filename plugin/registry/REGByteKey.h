#pragma once

#include "registry/REGFixedKey.h"

namespace Tessera
{

/** "KByt": one byte. Its text is the byte taken as a signed value in "%0.2x",
    so 7F prints "7f" and 80 prints "ffffff80"; reading keeps the low 8 bits. */
class REGByteKey : public REGFixedKey<std::uint8_t>
{
public:
    REGByteKey() : REGFixedKey(REGType::byte) {}

    void readFromStream(const CommonStreamWrapper& stream) override { value = stream.readByte(); }
    void writeToStream(const CommonStreamWrapper& stream) const override { stream.writeByte(value); }
    CommonResult fromText(std::string_view text) override;
    CommonResult toText(std::string& text) const override;

protected:
    std::uint8_t fromLittleEndian(const std::uint8_t* le) const override { return le[0]; }
    void toLittleEndian(std::uint8_t* le) const override { le[0] = value; }
};

} // namespace Tessera
