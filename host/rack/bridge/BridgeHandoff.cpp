#include "rack/bridge/BridgeHandoff.h"

#include "rack/bridge/BridgeSignal.h"

#include <algorithm>
#include <cstring>

namespace sonaro::bridge
{

HostHandoff::HostHandoff(SharedBlock& b) : block(b)
{
    lastRequest = block.request.load(std::memory_order_relaxed);
}

void HostHandoff::reset()
{
    late = false;
}

HostHandoff::Outcome HostHandoff::process(float* const* channels, int numChannels, int numSamples,
                                          std::chrono::nanoseconds wait, std::chrono::nanoseconds hangAfter)
{
    const auto start = std::chrono::steady_clock::now();
    const auto tooLate = [&] {
        if (!late)
        {
            late = true;
            lateSince = start;
        }
        return start - lateSince >= hangAfter ? Outcome::hung : Outcome::late;
    };

    // The shared samples still belong to a block the bridge has not answered, or
    // there is no bridge any more.
    if (block.done.load(std::memory_order_acquire) != lastRequest || block.bridgeGone.load(std::memory_order_acquire))
        return tooLate();

    const int channelsHandedOver = std::clamp(numChannels, 0, SharedBlock::maxChannels);
    const int samples = std::clamp(numSamples, 0, SharedBlock::maxSamples);
    block.numChannels = channelsHandedOver;
    block.numSamples = samples;
    for (int c = 0; c < channelsHandedOver; ++c)
        std::memcpy(block.audio[c], channels[c], sizeof(float) * static_cast<size_t>(samples));

    const auto number = lastRequest + 1;
    lastRequest = number;
    block.request.store(number, std::memory_order_release);
    Signal::wake(block.request);

    if (!Signal::waitFor(block.done, number, start + wait, &block.bridgeGone))
        return tooLate();

    for (int c = 0; c < channelsHandedOver; ++c)
        std::memcpy(channels[c], block.audio[c], sizeof(float) * static_cast<size_t>(samples));
    late = false;
    return Outcome::processed;
}

void HostHandoff::abandon(SharedBlock& block)
{
    block.bridgeGone.store(1, std::memory_order_release);
    // A new value of `done` (which the bridge no longer writes) makes a waiter that
    // is just going to sleep on the old one return at once instead of missing the wake.
    block.done.fetch_add(0x80000000u, std::memory_order_release);
    Signal::wake(block.done);
}

bool serveOneBlock(SharedBlock& block, std::chrono::nanoseconds timeout,
                   const std::function<void(float* const*, int, int)>& process)
{
    // Only this side writes `done`.
    const auto lastServed = block.done.load(std::memory_order_relaxed);
    const auto number = Signal::waitForChange(block.request, lastServed, timeout);
    if (number == lastServed)
        return false;
    float* channels[SharedBlock::maxChannels];
    const int numChannels = std::clamp<int>(block.numChannels, 0, SharedBlock::maxChannels);
    const int numSamples = std::clamp<int>(block.numSamples, 0, SharedBlock::maxSamples);
    for (int c = 0; c < numChannels; ++c)
        channels[c] = block.audio[c];
    process(channels, numChannels, numSamples);
    block.done.store(number, std::memory_order_release);
    Signal::wake(block.done);
    return true;
}

} // namespace sonaro::bridge
