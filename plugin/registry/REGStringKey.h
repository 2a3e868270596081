#pragma once

#include "registry/REGKeyBase.h"

namespace Tessera
{

/** "KStr": a text of n bytes. The stream form is the 32-bit length and the
    bytes without a terminator; the text form is the text itself. */
class REGStringKey : public REGKeyBase
{
public:
    REGStringKey() : REGKeyBase(REGType::string) {}

    const std::string& getValue() const { return value; }
    void setValue(std::string_view text) { value = text; }

    CommonResult setRaw(const void* bytes, std::int32_t size) override;
    CommonResult getRaw(std::vector<std::uint8_t>& bytes) const override;
    void readFromStream(const CommonStreamWrapper& stream) override;
    void writeToStream(const CommonStreamWrapper& stream) const override;
    CommonResult fromText(std::string_view text) override;
    CommonResult toText(std::string& text) const override;

private:
    std::string value;
};

} // namespace Tessera
