#pragma once

#include "platform/SoundCardFilters.h"

#include <memory>
#include <string>

namespace dozeru
{

/** One direction of a real card: interleaved stereo 32-bit float frames at
    the driver's rate, one buffer at a time. Reads block until a buffer is
    there, which paces the driver. */
class CardStream
{
public:
    enum class Direction
    {
        playback,
        recording
    };

    virtual ~CardStream() = default;

    /** False when the card failed; the buffer then holds silence. */
    virtual bool read(float* frames, int count) = 0;
    virtual bool write(const float* frames, int count) = 0;
    /** Drops what a recording holds that has not been read yet. */
    virtual void discardBacklog() = 0;
    /** The frames a recording holds that have not been read yet: how far its
        reads lag behind the card. */
    virtual int backlogFrames() = 0;
    /** The most frames the card hands over at once: a recording may have
        nothing for as long as that lasts, then that much at once. */
    virtual int deliveryFrames() const = 0;
    /** True once the card or the sound server has ended the stream for good
        (the device was removed, the server went away): only opening the card
        again brings it back. */
    virtual bool isGone() { return false; }

    /** The card behind a listed filter: an ALSA device ("hw:<card>,<device>")
        directly, which works once the engine has taken the card from the
        sound server; a sink or source of the sound server ("pulse:<name>")
        through a low-latency stream. Nothing, with the reason in error, when
        it cannot be opened. */
    static std::unique_ptr<CardStream> open(const sonaro::SoundCardFilter& card, Direction direction, int rate,
                                            int bufferFrames, std::string& error);
};

} // namespace dozeru
