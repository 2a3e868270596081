#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace snvad
{

/** Audio bytes between the sound server's thread and the link's thread:
    whole 8-byte frames, at most capacity bytes; when more come the oldest
    go, so the queue holds the latest audio. Any thread. */
class SampleQueue
{
public:
    explicit SampleQueue(std::size_t capacity);

    void push(const void* bytes, std::size_t length);
    /** Takes up to most bytes (whole frames); answers how many. */
    std::size_t take(void* destination, std::size_t most);
    std::size_t size() const;
    void clear();

private:
    mutable std::mutex lock;
    std::vector<std::uint8_t> bytes; // guarded by lock
    std::size_t filled = 0;          // guarded by lock
};

} // namespace snvad
