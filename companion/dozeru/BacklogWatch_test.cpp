#include "BacklogWatch.h"

#include <gtest/gtest.h>

#include <vector>

using dozeru::BacklogWatch;

namespace
{
/** The passes (0-based) at which the watch drops the backlog, fed one value a pass. */
std::vector<int> drops(BacklogWatch& watch, const std::vector<int>& backlogs)
{
    std::vector<int> at;
    for (int pass = 0; pass < int(backlogs.size()); ++pass)
        if (watch.dropNow(backlogs[std::size_t(pass)]))
            at.push_back(pass);
    return at;
}

std::vector<int> repeated(const std::vector<int>& cycle, int times)
{
    std::vector<int> all;
    for (int i = 0; i < times; ++i)
        all.insert(all.end(), cycle.begin(), cycle.end());
    return all;
}
} // namespace

TEST(BacklogWatch, TheWindowCoversFortyMillisecondsFourPassesAndTwoDeliveries)
{
    const struct
    {
        int buffer, delivery, rate, passes;
    } cases[] = {
        // 40 ms at 48 kHz is 1920 frames: 8 buffers of 240, 2 of 960 (at least 4).
        {240, 240, 48000, 8},
        {480, 480, 96000, 8},
        {960, 960, 48000, 4},
        {1920, 1920, 48000, 4},
        // A source that delivers 20 ms at once: two deliveries are 8 buffers of 240.
        {240, 960, 48000, 8},
        // A source with a fixed latency of 2 s: two deliveries, 4 s, 800 buffers.
        {240, 96000, 48000, 800},
        {256, 1000, 48000, 8}, // 2000 frames are 7.8 buffers: rounded up
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.buffer << " frames, deliveries of " << c.delivery);
        EXPECT_EQ(BacklogWatch(c.buffer, c.delivery, c.rate).windowPasses(), c.passes);
    }
}

TEST(BacklogWatch, OnlyABacklogThatStaysAboveThreeBuffersIsDropped)
{
    const int buffer = 240; // 8 passes a window at 48 kHz
    const struct
    {
        const char* name;
        std::vector<int> backlogs;
        std::vector<int> dropsAt;
    } cases[] = {
        {"steady, under a buffer", std::vector<int>(32, 100), {}},
        // A source that delivers 20 ms at once: four buffers that are read away.
        {"chunks of four buffers", repeated({4 * buffer, 3 * buffer, 2 * buffer, buffer}, 8), {}},
        {"exactly three buffers stays", std::vector<int>(16, 3 * buffer), {}},
        // A stall left ten buffers waiting, and they stay: dropped at the window's end.
        {"a stall's backlog", std::vector<int>(16, 10 * buffer), {7, 15}},
        {"one buffer over the limit", std::vector<int>(8, 3 * buffer + 1), {7}},
        // Dropped once: afterwards the reads keep up again.
        {"a stall, then caught up",
         [&]
         {
             std::vector<int> v(8, 10 * buffer);
             v.insert(v.end(), 16, 50);
             return v;
         }(),
         {7}},
        // The backlog came in the window's middle: the window's lowest value is low.
        {"a stall in mid-window", [&]
         {
             std::vector<int> v(4, 50);
             v.insert(v.end(), 12, 10 * buffer);
             return v;
         }(),
         {15}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BacklogWatch watch(buffer, buffer, 48000);
        EXPECT_EQ(drops(watch, c.backlogs), c.dropsAt);
    }
}

TEST(BacklogWatch, ASourceThatDeliversInLargePiecesKeepsItsBacklog)
{
    // Pieces of 50 buffers (250 ms at 240 frames), read away one buffer a pass
    // until the next piece comes: a window of two pieces always sees it drained.
    const int buffer = 240;
    BacklogWatch watch(buffer, 50 * buffer, 48000);
    std::vector<int> sawtooth;
    for (int piece = 0; piece < 8; ++piece)
        for (int left = 50; left > 0; --left)
            sawtooth.push_back(left * buffer);
    EXPECT_EQ(drops(watch, sawtooth), std::vector<int>{});

    // A backlog that stays above the limit for a whole window still goes.
    EXPECT_EQ(drops(watch, std::vector<int>(100, 60 * buffer)), std::vector<int>{99});
}
