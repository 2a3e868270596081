#pragma once

#include "registry/REGKeyBase.h"

namespace Tessera
{

/** "KCnk": a block of n bytes. Stream form: the 32-bit length, then the
    bytes. Text form: "%0.2x " of n, then "%0.2x " for each byte; a block
    whose text would exceed maxTextLength characters has no text form. */
class REGChunkKey : public REGKeyBase
{
public:
    static constexpr std::size_t maxTextLength = 1020;

    REGChunkKey() : REGChunkKey(REGType::chunk) {}

    const std::vector<std::uint8_t>& getValue() const { return value; }
    void setValue(std::vector<std::uint8_t> bytes) { value = std::move(bytes); }

    CommonResult setRaw(const void* bytes, std::int32_t size) override;
    CommonResult getRaw(std::vector<std::uint8_t>& bytes) const override;
    void readFromStream(const CommonStreamWrapper& stream) override;
    void writeToStream(const CommonStreamWrapper& stream) const override;
    /** Hex numbers separated by blanks: the count, then that many bytes. */
    CommonResult fromText(std::string_view text) override;
    CommonResult toText(std::string& text) const override;

protected:
    explicit REGChunkKey(std::uint32_t typeCode) : REGKeyBase(typeCode) {}

private:
    std::vector<std::uint8_t> value;
};

/** "KStm": a stream's bytes, stored as a chunk key. */
class REGStreamKey : public REGChunkKey
{
public:
    REGStreamKey() : REGChunkKey(REGType::stream) {}
};

/** "KFSp": the bytes of a CommonFileSpec, stored as a chunk key. */
class REGFileSpecKey : public REGChunkKey
{
public:
    REGFileSpecKey() : REGChunkKey(REGType::fileSpec) {}
};

} // namespace Tessera
