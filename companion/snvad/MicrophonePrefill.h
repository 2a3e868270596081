#pragma once

#include <chrono>
#include <cstddef>

namespace snvad
{

/** How much of the engine's audio the virtual microphone's playback stream
    holds, which is the latency the card adds to the voice.

    The engine's link delivers a block of its buffer size in one piece, or, for
    blocks over 10 ms, in pieces about 2 ms apart: a burst. The stream must hold
    a burst plus the lateness of the next one, and no more. Its prefill (bytes
    queued before the stream plays, again after every underrun) starts at what
    the smallest engine buffer needs, and each underrun raises it to what the
    burst before it needed (that burst plus a margin), at least by a step, up to
    a cap. So a larger buffer costs a click at its start and then holds its own
    block; a late block costs a click and a little more prefill, which ten
    seconds without one give back step by step. The engine
    stopping (which also empties the stream) and starting again after a pause
    brings the prefill back to its start. What the stream
    holds is kept below twice the prefill, so a stall that piled audio up does
    not stay as latency.

    Byte counts are of the link's format (whole 8-byte frames). Plain
    arithmetic; its user serialises the calls (the card's loop lock). */
class MicrophonePrefill
{
public:
    using Clock = std::chrono::steady_clock;

    /** bytesPerMs: bytes of one millisecond of audio; cap: the most prefill
        (below the room the server grants the stream). */
    MicrophonePrefill(std::size_t bytesPerMs, std::size_t cap);

    /** A piece after a pause longer than this starts a new run of the engine
        (another buffer size, perhaps): the prefill starts again. */
    static constexpr std::chrono::milliseconds restartGap {400};
    /** A stream that ran this long without an underrun gets one step less
        prefill back (not below the start), so a busy spell's latency does not
        stay for good. */
    static constexpr std::chrono::seconds calmSpell {10};
    /** Pieces closer together than this make one burst. */
    static constexpr std::chrono::microseconds burstGap {3500};
    /** Prefill at the start: one 5 ms block and 3 ms of lateness. */
    static constexpr int startMs = 8;
    /** Lateness allowed for beyond a burst, and the least raise at an underrun. */
    static constexpr int marginMs = 3;
    static constexpr int stepMs = 2;

    /** A piece of length bytes arrived at now; true when the prefill changed:
        back to its start for a new run, a step lower after a calm spell. */
    bool received(std::size_t length, Clock::time_point now);
    /** The stream ran empty (at now); answers the new prefill. */
    std::size_t underrun(Clock::time_point now = Clock::now());
    std::size_t prefill() const { return prefillBytes; }
    /** The room for more audio in a stream that holds queued bytes and that
        the server grants room bytes more: within that room, and below twice
        the prefill. */
    std::size_t room(std::size_t queued, std::size_t granted) const;

private:
    static constexpr std::size_t bytesPerFrame = 8;
    std::size_t frames(std::size_t bytes) const;

    const std::size_t millisecond;
    const std::size_t cap;
    const std::size_t startBytes;
    std::size_t prefillBytes;
    std::size_t burst = 0;     // bytes of the burst in progress
    std::size_t lastBurst = 0; // bytes of the burst before it
    Clock::time_point lastPiece {};
    Clock::time_point lastChange {}; // the latest underrun, restart or step down
};

} // namespace snvad
