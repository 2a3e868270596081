#pragma once

#include "CardStream.h"

struct pa_simple;

namespace dozeru
{

/** A sink or source of the sound server, through a stream whose server-side
    buffer is one driver buffer (two for playback), so that the server adds
    no more than that. */
class PulseStream final : public CardStream
{
public:
    static std::unique_ptr<CardStream> open(const std::string& name, Direction direction, int rate, int bufferFrames,
                                            std::string& error);
    ~PulseStream() override;

    bool read(float* frames, int count) override;
    bool write(const float* frames, int count) override;
    void discardBacklog() override;

private:
    explicit PulseStream(pa_simple* s) : stream(s) {}
    pa_simple* stream;
};

} // namespace dozeru
