#pragma once

#include "registry/REGKeyBase.h"

namespace Tessera
{

/** "CLID": a 128-bit class identifier, text as
    "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" (upper-case hex). */
class REGClassIDKey : public REGKeyBase
{
public:
    static constexpr std::size_t textLength = 36;

    REGClassIDKey() : REGKeyBase(REGType::classID) {}

    const CommonGUID& getValue() const { return value; }
    void setValue(const CommonGUID& id) { value = id; }

    /** 16 bytes: the three numbers little-endian, then the 8 bytes. */
    CommonResult setRaw(const void* bytes, std::int32_t size) override;
    CommonResult getRaw(std::vector<std::uint8_t>& bytes) const override;
    void readFromStream(const CommonStreamWrapper& stream) override;
    void writeToStream(const CommonStreamWrapper& stream) const override;
    /** Fields are taken from their fixed places in the layout above. */
    CommonResult fromText(std::string_view text) override;
    CommonResult toText(std::string& text) const override;

private:
    CommonGUID value;
};

} // namespace Tessera
