#pragma once

#include "rack/bridge/BridgeBlock.h"

#include <chrono>
#include <cstdint>
#include <functional>

namespace sonaro::bridge
{

/** The host's side of the block handoff, called in the audio callback: hands
    a block to the bridge and waits for it at most a given time. It never
    locks or allocates. A block the bridge does not answer in time is left as
    it was (the caller's buffer keeps its input: pass-through); while the
    bridge is still busy with an earlier block, the next blocks are not handed
    over at all. A bridge that has answered no block for `hangAfter` is hung.
    One audio thread at a time. */
class HostHandoff
{
public:
    enum class Outcome
    {
        processed, // the bridge's output is in the buffer
        late,      // passed through; the bridge may still answer
        hung       // passed through; the bridge has not answered for too long
    };

    explicit HostHandoff(SharedBlock& block);

    /** channels: numChannels buffers of numSamples, processed in place. */
    Outcome process(float* const* channels, int numChannels, int numSamples, std::chrono::nanoseconds wait,
                    std::chrono::nanoseconds hangAfter);

    /** Forgets a lateness (a new prepare). */
    void reset();

    /** Any thread but the audio thread: the bridge has ended; a wait for it
        ends now and no block is handed over any more. */
    static void abandon(SharedBlock& block);

private:
    SharedBlock& block;
    std::uint32_t lastRequest = 0;
    std::chrono::steady_clock::time_point lateSince{};
    bool late = false;
};

/** The bridge's side: waits for the host's next block (at most `timeout`,
    so that a loop can look at `quit`), runs `process` on the shared samples
    and answers. False when no block came. The block waited for is the one
    after the last answered, whenever the server started. */
bool serveOneBlock(SharedBlock& block, std::chrono::nanoseconds timeout,
                   const std::function<void(float* const* channels, int numChannels, int numSamples)>& process);

} // namespace sonaro::bridge
