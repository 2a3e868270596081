/*
 * Moves bytes between two threads through a circular buffer without locks. Both positions only
 * grow; their difference is the fill, and their remainder by the capacity is the place in the
 * buffer. Each side publishes its position with release after copying and reads the other's with
 * acquire, so bytes are seen only when complete and overwritten only when taken.
 */
#include "engine/LinkRing.h"

#include <algorithm>
#include <cstring>

namespace sonaro
{

bool LinkRing::append(const void* source, std::size_t length)
{
    const std::uint64_t write = writePosition.load(std::memory_order_relaxed);
    const std::uint64_t read = readPosition.load(std::memory_order_acquire);
    if (length > capacity - std::size_t(write - read))
        return false;
    const std::size_t at = std::size_t(write % capacity);
    // A block that meets the end is split: 8 bytes at 90108 of 90112 put 4 at the end and 4 at the
    // start. Without a split the second copy has length 0.
    const std::size_t first = std::min(length, capacity - at);
    const auto* from = static_cast<const std::byte*>(source);
    std::memcpy(bytes.data() + at, from, first);
    std::memcpy(bytes.data(), from + first, length - first);
    writePosition.store(write + length, std::memory_order_release);
    return true;
}

std::uint64_t LinkRing::readPositionForConsumer()
{
    std::uint64_t read = readPosition.load(std::memory_order_relaxed);
    // The exchange takes a mark only once. A mark at or behind the read position is ignored, as
    // the consumer has already passed it.
    if (const std::uint64_t mark = clearMark.exchange(0, std::memory_order_acquire); mark != 0 && mark - 1 > read)
    {
        read = mark - 1;
        readPosition.store(read, std::memory_order_release);
    }
    return read;
}

std::size_t LinkRing::take(void* destination, std::size_t length)
{
    const std::uint64_t read = readPositionForConsumer();
    const std::uint64_t write = writePosition.load(std::memory_order_acquire);
    // Even when nothing is taken, a pending clear has been carried out by now and its space is
    // free.
    if (length == 0 || std::size_t(write - read) < length)
        return 0;
    const std::size_t at = std::size_t(read % capacity);
    const std::size_t first = std::min(length, capacity - at);
    auto* to = static_cast<std::byte*>(destination);
    std::memcpy(to, bytes.data() + at, first);
    std::memcpy(to + first, bytes.data(), length - first);
    readPosition.store(read + length, std::memory_order_release);
    return length;
}

std::size_t LinkRing::fill() const
{
    // Read position first: the write position read after it is never behind it.
    std::uint64_t read = readPosition.load(std::memory_order_acquire);
    // Only counted here and left in place, since the producer may be the caller and must not use
    // up the consumer's mark.
    if (const std::uint64_t mark = clearMark.load(std::memory_order_acquire); mark != 0)
        read = std::max(read, mark - 1);
    const std::uint64_t write = writePosition.load(std::memory_order_acquire);
    return std::size_t(write - std::min(read, write));
}

void LinkRing::clear()
{
    clearMark.store(0, std::memory_order_relaxed);
    readPosition.store(writePosition.load(std::memory_order_acquire), std::memory_order_release);
}

void LinkRing::clearFromProducer()
{
    // The one added tells a clear at position 0 from no clear at all. A later mark may replace an
    // earlier one, as it covers at least as much.
    clearMark.store(writePosition.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

} // namespace sonaro
