#pragma once

#include <algorithm>
#include <climits>

namespace dozeru
{

/** Decides when a recording's backlog is dropped. The driver reads one buffer a
    pass and asks before each read how much is waiting. A card or server that
    delivers in chunks larger than the buffer leaves a backlog that comes and goes
    within a few passes; a thread held up by a busy machine leaves one that stays.
    Only a backlog whose lowest value over a window of passes (at least
    windowMs long, and two of the card's deliveries) stays above limitBuffers
    buffers is dropped. */
class BacklogWatch
{
public:
    static constexpr int limitBuffers = 3;
    static constexpr int windowMs = 40;

    /** deliveryFrames: the most the card hands over at once. */
    BacklogWatch(int bufferFrames, int deliveryFrames, int rate)
        : limit(limitBuffers * bufferFrames), window(windowFor(std::max(1, bufferFrames), deliveryFrames, rate))
    {
    }

    /** The backlog before this pass's read; true when it is to be dropped now. */
    bool dropNow(int backlogFrames)
    {
        lowest = std::min(lowest, backlogFrames);
        if (++passes < window)
            return false;
        const bool drop = lowest > limit;
        passes = 0;
        lowest = INT_MAX;
        return drop;
    }

    int windowPasses() const { return window; }

private:
    static int windowFor(int bufferFrames, int deliveryFrames, int rate)
    {
        const int forTime = windowMs * rate / (1000 * bufferFrames);
        const int forDeliveries = (2 * deliveryFrames + bufferFrames - 1) / bufferFrames;
        return std::max({4, forTime, forDeliveries});
    }

    const int limit;
    const int window;
    int passes = 0;
    int lowest = INT_MAX;
};

} // namespace dozeru
