#pragma once

#include "runtime/CommonStream.h"

#include <memory>

namespace Tessera
{

/** A stream over a byte buffer of its own. A growable stream enlarges its
    buffer in steps of growthStep bytes as writes need; a fixed one writes
    only what fits its capacity. Sizes stay below 2^31 bytes. */
class CommonMemStream : public CommonStream
{
public:
    static constexpr std::int32_t defaultGrowthStep = 4096;
    static constexpr std::int64_t sizeLimit = std::int64_t(1) << 31;

    explicit CommonMemStream(std::int32_t initialCapacity = 0, bool growable = true,
                             std::int32_t growthStep = defaultGrowthStep);

    std::int64_t GetSize() override { return used; }
    /** Resizes to n bytes: the first min(old, n) bytes are kept, the rest is zero. */
    CommonResult SetSize(std::int64_t n) override;
    std::uint32_t GetCapabilities() override { return readable | writable; }
    CommonResult Read(void* buffer, std::int32_t count, std::int32_t* done) override;
    CommonResult Write(const void* buffer, std::int32_t count, std::int32_t* done) override;

    const std::uint8_t* data() const { return buffer.get(); }
    std::uint8_t* data() { return buffer.get(); }
    std::int64_t capacity() const { return capacityBytes; }

private:
    ~CommonMemStream() override = default;

    /** Replaces the buffer with a zero-filled one of newCapacity bytes holding
        the first keep bytes of the old one; false when out of memory. */
    bool reallocate(std::int64_t newCapacity, std::int64_t keep);

    std::unique_ptr<std::uint8_t[]> buffer;
    std::int64_t capacityBytes = 0;
    bool growable;
    std::int32_t growthStep;
    std::int64_t used = 0;
};

} // namespace Tessera
