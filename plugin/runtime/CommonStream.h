#pragma once

#include "runtime/ICommonStream.h"

namespace Tessera
{

/** Common base of the plug-in's streams: the position with its clamping rules,
    the chunk header writer and search, and the parent stream.

    Position rules: a target before 0 sets the position to 0, a target beyond
    the size sets it to the size; both report Result::outOfRange. */
class CommonStream : public CommonRefCounted<ICommonStream>
{
public:
    CommonResult QueryInterface(const CommonGUID& iid, void** object) override;

    std::int64_t GetPosition() override { return position; }
    CommonResult SetPosition(std::int64_t target) override;
    CommonResult Seek(std::int64_t offset, int origin) override;

    CommonResult CopyFrom(ICommonStream* source, std::int64_t sourceOffset, std::int64_t count,
                          std::int64_t* done) override;
    CommonResult WriteChunkHeader(std::uint32_t type, std::uint32_t id, std::uint32_t length) override;
    CommonResult FindChunk(std::uint32_t type, std::uint32_t id, std::uint32_t* length) override;
    CommonResult SetParent(ICommonStream* newParent) override;
    CommonResult SyncParent() override;

protected:
    ~CommonStream() override;

    std::int64_t position = 0;

private:
    /** One attempt of the chunk search at the current position. */
    bool chunkHeaderHere(std::uint32_t type, std::uint32_t id, std::uint32_t* length);

    ICommonStream* parent = nullptr;
};

} // namespace Tessera
