#include "MicrophonePrefill.h"

#include <gtest/gtest.h>

namespace
{
using snvad::MicrophonePrefill;
using namespace std::chrono_literals;

constexpr std::size_t ms = 96 * 8; // bytes of a millisecond at 96 kHz, stereo, 32-bit

// Pieces of an engine block as the link sends them: at most 10 ms, 2 ms apart.
void sendBlock(MicrophonePrefill& p, MicrophonePrefill::Clock::time_point& now, int blockMs)
{
    for (int left = blockMs; left > 0; left -= 10)
    {
        p.received(std::size_t(std::min(left, 10)) * ms, now);
        now += 2ms;
    }
}

TEST(MicrophonePrefill, StartsAtOneSmallBlockAndItsLateness)
{
    const MicrophonePrefill p(ms, 35 * ms);
    EXPECT_EQ(p.prefill(), 8 * ms);
}

// A 20 ms block comes as two pieces 2 ms apart; the stream runs empty just before
// the next block: the prefill becomes the whole burst and 3 ms, in one step.
TEST(MicrophonePrefill, AnUnderrunRaisesThePrefillToTheBurstBeforeIt)
{
    struct Case
    {
        int blockMs;
        std::size_t afterUnderrun;
    };
    const Case cases[] = {
        {20, 23 * ms}, // preset 3: two pieces make one burst
        {40, 35 * ms}, // more than the cap: the cap
        {5, 10 * ms},  // a late 5 ms block: the step of 2 ms
    };
    for (const auto& c : cases)
    {
        MicrophonePrefill p(ms, 35 * ms);
        auto now = MicrophonePrefill::Clock::time_point {} + 1s;
        for (int block = 0; block < 3; ++block)
        {
            sendBlock(p, now, c.blockMs);
            now += std::chrono::milliseconds(c.blockMs) - 2ms * ((c.blockMs + 9) / 10);
        }
        EXPECT_EQ(p.underrun(now), c.afterUnderrun) << c.blockMs << " ms blocks";
        EXPECT_EQ(p.prefill(), c.afterUnderrun);
    }
}

// 5 ms blocks 5 ms apart are separate bursts, however many came.
TEST(MicrophonePrefill, BlocksFurtherApartThanTheGapAreSeparateBursts)
{
    MicrophonePrefill p(ms, 35 * ms);
    auto now = MicrophonePrefill::Clock::time_point {} + 1s;
    for (int block = 0; block < 20; ++block, now += 5ms)
        p.received(5 * ms, now);
    EXPECT_EQ(p.underrun(now), 10 * ms); // the step, not 20 blocks' worth
}

// The engine stops (the stream runs empty: an underrun) and starts again with
// another buffer: the prefill of the run before does not stay.
TEST(MicrophonePrefill, APauseOfTheEngineStartsThePrefillAgain)
{
    MicrophonePrefill p(ms, 35 * ms);
    auto now = MicrophonePrefill::Clock::time_point {} + 1s;
    for (int block = 0; block < 3; ++block, now += 16ms)
        sendBlock(p, now, 20);
    ASSERT_EQ(p.underrun(now), 23 * ms);
    EXPECT_EQ(p.underrun(now), 25 * ms); // the engine's stop: one more underrun
    now += 300ms;
    EXPECT_FALSE(p.received(5 * ms, now)); // within a run's hiccup: kept
    EXPECT_EQ(p.prefill(), 25 * ms);
    now += 500ms;
    EXPECT_TRUE(p.received(5 * ms, now));
    EXPECT_EQ(p.prefill(), 8 * ms);
    now += 5ms;
    p.received(5 * ms, now);
    EXPECT_EQ(p.underrun(now), 10 * ms); // the new run's 5 ms blocks, not the old 20
}

// A busy spell raised the prefill; ten calm seconds at a time give it back a
// step each, down to the start.
TEST(MicrophonePrefill, CalmSpellsLowerThePrefillStepByStep)
{
    MicrophonePrefill p(ms, 35 * ms);
    auto now = MicrophonePrefill::Clock::time_point {} + 1s;
    p.received(5 * ms, now);
    p.underrun(now);
    ASSERT_EQ(p.underrun(now), 12 * ms);
    int changes = 0;
    for (int block = 0; block < 2 * 10 * 200 + 100; ++block) // 20.5 s of 5 ms blocks
    {
        now += 5ms;
        changes += p.received(5 * ms, now);
    }
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(p.prefill(), 8 * ms);
    for (int block = 0; block < 3 * 10 * 200; ++block)
    {
        now += 5ms;
        changes += p.received(5 * ms, now);
    }
    EXPECT_EQ(changes, 2); // never below the start
    EXPECT_EQ(p.prefill(), 8 * ms);
}

TEST(MicrophonePrefill, RoomIsWithinTheGrantAndBelowTwiceThePrefill)
{
    const MicrophonePrefill p(ms, 35 * ms); // prefill 8 ms: at most 16 ms held
    struct Case
    {
        std::size_t queued, granted, room;
    };
    const Case cases[] = {
        {0, 30 * ms, 16 * ms},      // empty: up to twice the prefill
        {10 * ms, 30 * ms, 6 * ms}, // partly held
        {16 * ms, 24 * ms, 0},      // a stall piled up twice the prefill: nothing more
        {20 * ms, 20 * ms, 0},
        {2 * ms, 3 * ms, 3 * ms},   // the server's grant is smaller
    };
    for (const auto& c : cases)
        EXPECT_EQ(p.room(c.queued, c.granted), c.room) << c.queued << " queued, " << c.granted << " granted";
}
} // namespace
