/*
 * Keeps queued audio at the front of one fixed buffer, oldest byte first, so push appends at
 * filled while take copies from the start and moves the rest down, both cutting lengths to whole
 * frames.
 */
#include "SampleQueue.h"

#include <algorithm>
#include <cstring>

namespace snvad
{
namespace
{
constexpr std::size_t frameBytes = 8;
}

SampleQueue::SampleQueue(std::size_t capacity) : bytes(capacity / frameBytes * frameBytes) {}

void SampleQueue::push(const void* source, std::size_t length)
{
    std::lock_guard guard(lock);
    const auto* in = static_cast<const std::uint8_t*>(source);
    length = length / frameBytes * frameBytes;
    // A block that fills the whole capacity replaces everything queued, and just its tail is kept.
    if (length >= bytes.size())
    {
        std::memcpy(bytes.data(), in + length - bytes.size(), bytes.size());
        filled = bytes.size();
        return;
    }
    if (filled + length > bytes.size())
    {
        // With a capacity of 80, 64 filled and 32 pushed, drop is 16 and the newest 48 bytes move
        // down.
        const std::size_t drop = filled + length - bytes.size();
        std::memmove(bytes.data(), bytes.data() + drop, filled - drop);
        filled -= drop;
    }
    std::memcpy(bytes.data() + filled, in, length);
    filled += length;
}

std::size_t SampleQueue::take(void* destination, std::size_t most)
{
    std::lock_guard guard(lock);
    const std::size_t n = std::min(filled, most) / frameBytes * frameBytes;
    std::memcpy(destination, bytes.data(), n);
    std::memmove(bytes.data(), bytes.data() + n, filled - n);
    filled -= n;
    return n;
}

std::size_t SampleQueue::size() const
{
    std::lock_guard guard(lock);
    return filled;
}

void SampleQueue::clear()
{
    std::lock_guard guard(lock);
    filled = 0;
}

} // namespace snvad
