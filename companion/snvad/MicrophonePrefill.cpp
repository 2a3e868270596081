/*
 * Adapts the microphone stream's prefill to how the audio arrives. received groups pieces into
 * bursts and puts the prefill back after a restart or lowers it after a calm spell, while underrun
 * raises it from the larger of the last two bursts. room turns the current prefill into a limit on
 * further audio.
 */
#include "MicrophonePrefill.h"

#include <algorithm>

namespace snvad
{
MicrophonePrefill::MicrophonePrefill(std::size_t bytesPerMs, std::size_t most)
    : millisecond(bytesPerMs), cap(frames(most)), startBytes(std::min(cap, frames(startMs * bytesPerMs))),
      prefillBytes(startBytes)
{
}

std::size_t MicrophonePrefill::frames(std::size_t bytes) const
{
    return bytes / bytesPerFrame * bytesPerFrame;
}

bool MicrophonePrefill::received(std::size_t length, Clock::time_point now)
{
    // The burst check keeps the very first piece from counting as a restart, since lastPiece is
    // then still the clock's epoch.
    const bool restarted = burst > 0 && now - lastPiece > restartGap;
    const bool calm = !restarted && prefillBytes > startBytes && now - lastChange > calmSpell;
    if (restarted || calm)
        lastChange = now;
    if (calm)
        prefillBytes = std::max(startBytes, frames(prefillBytes - std::min(prefillBytes, stepMs * millisecond)));
    if (restarted)
    {
        prefillBytes = startBytes;
        lastBurst = 0;
        burst = length;
    }
    else if (burst > 0 && now - lastPiece < burstGap)
        burst += length;
    else
    {
        lastBurst = burst;
        burst = length;
    }
    lastPiece = now;
    return restarted || calm;
}

std::size_t MicrophonePrefill::underrun(Clock::time_point now)
{
    lastChange = now;
    // The stream runs empty just before the next burst comes: the one in
    // progress is complete.
    const std::size_t needed = std::max(burst, lastBurst) + marginMs * millisecond;
    // From 8 ms with a 20 ms burst, the step gives 10 and the burst 23, so 23 ms wins.
    prefillBytes = std::min(cap, frames(std::max(prefillBytes + stepMs * millisecond, needed)));
    return prefillBytes;
}

std::size_t MicrophonePrefill::room(std::size_t queued, std::size_t granted) const
{
    const std::size_t most = 2 * prefillBytes;
    return std::min(granted, most > queued ? most - queued : 0);
}

} // namespace snvad
