/*
 * Picks the stream type by the prefix of the card's path and passes on its result; any other path
 * fails with a reason in error.
 */
#include "CardStream.h"

#include "AlsaStream.h"
#include "PulseStream.h"

namespace dozeru
{

std::unique_ptr<CardStream> CardStream::open(const sonaro::SoundCardFilter& card, Direction direction, int rate,
                                             int bufferFrames, std::string& error)
{
    const std::string& path = card.path;
    if (path.rfind("pulse:", 0) == 0)
        return PulseStream::open(path.substr(6), direction, rate, bufferFrames, error);
    // hw:0,0 becomes plughw:0,0, through which ALSA converts format and rate.
    if (path.rfind("hw:", 0) == 0)
        return AlsaStream::open("plug" + path, direction, rate, bufferFrames, error);
    error = "unknown card path " + path;
    return nullptr;
}

} // namespace dozeru
