#pragma once

#include <atomic>
#include <cstdint>

namespace sonaro::bridge
{

/** The memory a host and its plug-in bridge share for one plug-in instance:
    the audio of the block being handed over and the two counters of the
    handoff. The host writes the block's samples, then the number of the block
    into `request`; the bridge processes the samples in place and writes that
    number into `done`. Both sides sleep on the counters (futexes), so the
    counters are plain 32-bit atomics at fixed places. */
struct SharedBlock
{
    static constexpr int maxChannels = 8;
    static constexpr int maxSamples = 8192;

    std::atomic<std::uint32_t> request{0};
    std::atomic<std::uint32_t> done{0};
    /** Set by the host when the bridge is to stop serving blocks. */
    std::atomic<std::uint32_t> quit{0};
    /** Set on the host's side when the bridge has ended: nobody waits for it any more. */
    std::atomic<std::uint32_t> bridgeGone{0};
    std::int32_t numChannels = 0;
    std::int32_t numSamples = 0;
    float audio[maxChannels][maxSamples];
};

static_assert(std::atomic<std::uint32_t>::is_always_lock_free);
static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));

} // namespace sonaro::bridge
