/*
 * Hands out one owned byte block front to back by moving a pointer; create frees the former block
 * first, so pointers handed out earlier die with it.
 */
#include "synth/SynthMemDescriptor.h"

#include <new>

namespace Tessera
{

bool SynthMemDescriptor::create(std::size_t bytes)
{
    block_.reset();
    next_ = nullptr;
    total_ = remaining_ = 0;
    if (bytes == 0)
        return true;
    // A failed allocation gives null instead of throwing, leaving an empty arena.
    block_.reset(new (std::nothrow) std::byte[bytes]);
    if (!block_)
        return false;
    next_ = block_.get();
    total_ = remaining_ = bytes;
    return true;
}

void* SynthMemDescriptor::allocate(std::size_t bytes)
{
    if (bytes < 1 || bytes > remaining_)
        return nullptr;
    void* result = next_;
    next_ += bytes;
    remaining_ -= bytes;
    return result;
}

} // namespace Tessera
