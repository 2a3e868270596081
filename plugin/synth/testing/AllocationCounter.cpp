/*
 * Replaces the global allocation operators with ones built on the C heap, which count requests
 * while a flag is set. Every form of new goes through allocate; constructing an AllocationCounter
 * clears the count and raises the flag, and destroying it lowers the flag. Flag and count are
 * shared by the whole process, so counters must not overlap: a second one restarts the first one's
 * count, and its end stops counting for both.
 */
#include "synth/testing/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{

std::atomic<bool> armed{false};
std::atomic<std::size_t> allocations{0};

void* allocate(std::size_t size, std::size_t alignment = 0)
{
    // Relaxed order is enough because no other data is published through these atomics. The
    // request is counted before it is tried, so a failed one counts too.
    if (armed.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which the throwing forms would report as bad_alloc.
    if (size == 0)
        size = 1;
    void* p = nullptr;
    if (alignment > alignof(std::max_align_t))
#if defined(_WIN32)
        p = _aligned_malloc(size, alignment); // Windows has no aligned_alloc
#else
        // Rounds the size up to a multiple of the alignment, as aligned_alloc may require: 100
        // bytes at alignment 64 become 128.
        p = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
#endif
    else
        p = std::malloc(size);
    return p;
}

/** Frees what allocate gave for an over-aligned request. */
void releaseAligned(void* p)
{
#if defined(_WIN32)
    _aligned_free(p);
#else
    std::free(p);
#endif
}

} // namespace

void* operator new(std::size_t size)
{
    if (void* p = allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    if (void* p = allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    if (void* p = allocate(size, std::size_t(alignment)))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    if (void* p = allocate(size, std::size_t(alignment)))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // Null goes straight back to the caller; throwing from a noexcept function would terminate.
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    releaseAligned(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    releaseAligned(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    releaseAligned(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    releaseAligned(p);
}

namespace Tessera::testing
{

AllocationCounter::AllocationCounter()
{
    // Cleared before arming, so that no allocation counted after arming is wiped.
    allocations.store(0);
    armed.store(true);
}

AllocationCounter::~AllocationCounter()
{
    armed.store(false);
}

std::size_t AllocationCounter::count() const
{
    return allocations.load();
}

} // namespace Tessera::testing
