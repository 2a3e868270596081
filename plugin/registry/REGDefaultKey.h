/*
 * Lets a folder stand in the tree like any other key though it holds no value: raw access answers
 * keyHasNoValue, while the stream and text forms succeed and are empty.
 */
#pragma once

#include "registry/REGKeyBase.h"

namespace Tessera
{

/** "KDef": a folder key without a value. */
class REGDefaultKey : public REGKeyBase
{
public:
    REGDefaultKey() : REGKeyBase(REGType::folder) {}

    CommonResult setRaw(const void*, std::int32_t) override { return Result::keyHasNoValue; }
    CommonResult getRaw(std::vector<std::uint8_t>&) const override { return Result::keyHasNoValue; }
    void readFromStream(const CommonStreamWrapper&) override {}
    void writeToStream(const CommonStreamWrapper&) const override {}
    // Any text is accepted and dropped, so reading a folder cannot fail here.
    CommonResult fromText(std::string_view) override { return Result::ok; }
    CommonResult toText(std::string& text) const override
    {
        text.clear();
        return Result::ok;
    }
};

} // namespace Tessera
