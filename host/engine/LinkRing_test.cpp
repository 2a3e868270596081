#include "engine/LinkRing.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace
{
using sonaro::LinkRing;

TEST(LinkRing, TakesBlocksWholeInTheOrderTheyCame)
{
    LinkRing ring;
    std::vector<std::uint8_t> bytes(100);
    std::iota(bytes.begin(), bytes.end(), 0);
    ASSERT_TRUE(ring.append(bytes.data(), 60));
    ASSERT_TRUE(ring.append(bytes.data() + 60, 40));

    std::vector<std::uint8_t> out(100, 0xFF);
    EXPECT_EQ(ring.take(out.data(), 101), 0u); // more than is there: nothing
    EXPECT_EQ(out[0], 0xFF);
    EXPECT_EQ(ring.take(out.data(), 30), 30u);
    EXPECT_EQ(ring.take(out.data() + 30, 70), 70u);
    EXPECT_EQ(out, bytes);
    EXPECT_EQ(ring.fill(), 0u);
}

TEST(LinkRing, DropsABlockThatDoesNotFit)
{
    LinkRing ring;
    std::vector<std::uint8_t> bytes(LinkRing::capacity, 7);
    EXPECT_TRUE(ring.append(bytes.data(), LinkRing::capacity - 8));
    EXPECT_FALSE(ring.append(bytes.data(), 16));
    EXPECT_EQ(ring.fill(), LinkRing::capacity - 8);
    EXPECT_TRUE(ring.append(bytes.data(), 8));
    EXPECT_FALSE(ring.append(bytes.data(), 1));
    ring.clear();
    EXPECT_EQ(ring.fill(), 0u);
    EXPECT_EQ(ring.take(bytes.data(), 0), 0u);
}

} // namespace
