#include "engine/LinkRing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <thread>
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

TEST(LinkRing, BlocksCrossTheEndOfTheBufferWhole)
{
    LinkRing ring;
    // Blocks of 7 words never line up with the capacity, so every few laps a
    // block is split over the end and the start of the buffer.
    std::vector<std::uint32_t> in(7), out(7);
    std::uint32_t next = 0, expected = 0;
    for (int lap = 0; lap < 20000; ++lap)
    {
        for (auto& w : in)
            w = next++;
        ASSERT_TRUE(ring.append(in.data(), in.size() * 4));
        ASSERT_EQ(ring.take(out.data(), out.size() * 4), out.size() * 4);
        for (const auto w : out)
            ASSERT_EQ(w, expected++);
    }
    EXPECT_GT(std::uint64_t(next) * 4, 2 * LinkRing::capacity);
}

TEST(LinkRing, AClearByTheConsumerFreesTheSpaceAtOnce)
{
    LinkRing ring;
    std::vector<std::uint8_t> bytes(LinkRing::capacity, 7);
    ASSERT_TRUE(ring.append(bytes.data(), bytes.size()));
    ring.clear();
    EXPECT_EQ(ring.fill(), 0u);
    EXPECT_TRUE(ring.append(bytes.data(), 16));
    EXPECT_EQ(ring.fill(), 16u);
}

TEST(LinkRing, AClearByTheProducerDropsWhatCameBeforeItOnly)
{
    LinkRing ring;
    const std::uint32_t old[4] = {1, 2, 3, 4}, fresh[2] = {9, 10};
    ring.append(old, sizeof old);
    ring.clearFromProducer();
    EXPECT_EQ(ring.fill(), 0u);
    ring.append(fresh, sizeof fresh);
    EXPECT_EQ(ring.fill(), sizeof fresh);
    std::uint32_t out[2] {};
    ASSERT_EQ(ring.take(out, sizeof out), sizeof out);
    EXPECT_EQ(out[0], 9u);
    EXPECT_EQ(out[1], 10u);
    EXPECT_EQ(ring.take(out, 4), 0u);
}

// One thread appends numbered blocks as the link thread does, another takes them
// as the audio callback does; every word must come out once, in order. Under
// ThreadSanitizer this also shows that the two sides share no unordered bytes.
TEST(LinkRing, ProducerAndConsumerOnTwoThreadsLoseAndReorderNothing)
{
    LinkRing ring;
    constexpr std::uint32_t blocks = 20000, words = 30;
    std::thread producer([&] {
        std::vector<std::uint32_t> block(words);
        for (std::uint32_t b = 0; b < blocks;)
        {
            for (std::uint32_t i = 0; i < words; ++i)
                block[i] = b * words + i;
            if (ring.append(block.data(), words * 4))
                ++b;
            else
                std::this_thread::yield();
        }
    });
    std::vector<std::uint32_t> block(words);
    std::uint32_t expected = 0, wrong = 0;
    while (expected < blocks * words)
    {
        if (ring.take(block.data(), words * 4) == 0)
        {
            std::this_thread::yield();
            continue;
        }
        for (const auto w : block)
            wrong += w != expected++ ? 1 : 0;
    }
    producer.join();
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(ring.fill(), 0u);
}

} // namespace
