#pragma once

#include <array>
#include <cstddef>
#include <mutex>

namespace sonaro
{

/** One of the link's three byte queues between the link thread and the audio
    callback: 0x16000 bytes with a fill count and a lock of its own, held only
    for one copy. A block goes in whole or not at all, and comes out whole or
    not at all. Any thread; never allocates. */
class LinkRing
{
public:
    static constexpr std::size_t capacity = 0x16000;

    /** Copies the bytes in when they fit after the fill; otherwise drops them
        and answers false. */
    bool append(const void* bytes, std::size_t length);

    /** When at least length bytes are queued, copies the first length out,
        moves the rest to the front and answers length; otherwise takes
        nothing and answers 0. */
    std::size_t take(void* destination, std::size_t length);

    /** Bytes queued now. */
    std::size_t fill() const;

    void clear();

private:
    mutable std::mutex lock;
    std::size_t filled = 0;                   // guarded by lock
    std::array<std::byte, capacity> bytes {}; // guarded by lock
};

} // namespace sonaro
