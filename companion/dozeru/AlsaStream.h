#pragma once

#include "CardStream.h"

struct _snd_pcm;

namespace dozeru
{

/** An ALSA device opened directly, past the sound server: the card's own
    buffer holds two driver buffers. An overrun or underrun is recovered and
    counted as one failed buffer. */
class AlsaStream final : public CardStream
{
public:
    static std::unique_ptr<CardStream> open(const std::string& device, Direction direction, int rate,
                                            int bufferFrames, std::string& error);
    ~AlsaStream() override;

    bool read(float* frames, int count) override;
    bool write(const float* frames, int count) override;
    void discardBacklog() override;

private:
    explicit AlsaStream(_snd_pcm* p) : pcm(p) {}
    _snd_pcm* pcm;
};

} // namespace dozeru
