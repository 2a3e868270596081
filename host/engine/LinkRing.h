#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace sonaro
{

/** One of the link's three byte queues between the link thread and the audio
    callback: a single-producer single-consumer FIFO of 0x16000 bytes that
    never locks and never allocates. A block goes in whole or not at all, and
    comes out whole or not at all.

    One thread appends (the producer), one thread takes (the consumer); the
    two may be different and run at the same time. fill() may be called by
    either of them; the consumer empties the ring with clear(), the producer
    with clearFromProducer(). Positions count bytes since construction; they
    wrap only after 2^64 bytes. */
class LinkRing
{
public:
    static constexpr std::size_t capacity = 0x16000;

    /** Producer: copies the bytes in when they fit after the fill; otherwise
        drops them and answers false. */
    bool append(const void* bytes, std::size_t length);

    /** Consumer: when at least length bytes are queued, copies the first
        length out and answers length; otherwise takes nothing and answers 0. */
    std::size_t take(void* destination, std::size_t length);

    /** Bytes queued now (either side; the other side may change it at once). */
    std::size_t fill() const;

    /** Consumer: everything queued is dropped at once. */
    void clear();

    /** Producer: everything appended before this call is dropped; the consumer
        skips it at its next take (the producer never writes the consumer's
        position, and the space is free again only after that take). */
    void clearFromProducer();

private:
    /** The consumer's read position after a pending clear. */
    std::uint64_t readPositionForConsumer();

    std::atomic<std::uint64_t> writePosition {0}; // written by the producer
    std::atomic<std::uint64_t> readPosition {0};  // written by the consumer
    /** A clear's write position plus one, 0 when no clear is pending: stored by
        either side, taken by the consumer. */
    std::atomic<std::uint64_t> clearMark {0};
    std::array<std::byte, capacity> bytes {};
};

} // namespace sonaro
