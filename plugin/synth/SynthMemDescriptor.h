#pragma once

#include <cstddef>
#include <memory>

namespace Tessera
{

/** The one-block arena from which all event lists of an algorithm are carved. Made once per
    `prepare` with exactly the size the modules asked for; nothing is ever freed singly. */
class SynthMemDescriptor
{
public:
    /** Answers false when the block cannot be allocated. */
    bool create(std::size_t bytes);

    /** The next `bytes` of the block, or null for 0 bytes or more than remain. */
    void* allocate(std::size_t bytes);

    std::size_t totalSize() const { return total_; }
    std::size_t remaining() const { return remaining_; }

private:
    std::unique_ptr<std::byte[]> block_;
    std::byte* next_ = nullptr;
    std::size_t total_ = 0;
    std::size_t remaining_ = 0;
};

} // namespace Tessera
