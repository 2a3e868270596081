/*
 * Checks the arena through pointer distance and remaining count: requests follow one another
 * without gaps, and refused ones change nothing.
 */
#include "synth/SynthMemDescriptor.h"

#include <gtest/gtest.h>

namespace Tessera
{

TEST(SynthMemDescriptor, HandsOutConsecutiveBlocksUntilExhausted)
{
    SynthMemDescriptor arena;
    ASSERT_TRUE(arena.create(40));
    auto* first = static_cast<std::byte*>(arena.allocate(16));
    auto* second = static_cast<std::byte*>(arena.allocate(24));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(second, first + 16);
    EXPECT_EQ(arena.remaining(), 0u);
    EXPECT_EQ(arena.allocate(1), nullptr);
}

TEST(SynthMemDescriptor, RefusesZeroAndOversizedRequestsWithoutMoving)
{
    SynthMemDescriptor arena;
    ASSERT_TRUE(arena.create(32));
    EXPECT_EQ(arena.allocate(0), nullptr);
    EXPECT_EQ(arena.allocate(33), nullptr);
    EXPECT_EQ(arena.remaining(), 32u);
    // A request for the full 32 bytes still fits only because the two refusals took nothing.
    EXPECT_NE(arena.allocate(32), nullptr);
}

} // namespace Tessera
