#pragma once

#include <cstddef>

namespace Tessera::testing
{

/** Counts heap allocations made through operator new in this test executable while armed
    (the executable replaces the global allocation functions). */
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    /** Allocations since construction. */
    std::size_t count() const;
};

} // namespace Tessera::testing
