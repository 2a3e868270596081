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
    int backlogFrames() override;
    int deliveryFrames() const override { return bufferFrames; }

private:
    AlsaStream(_snd_pcm* p, int frames) : pcm(p), bufferFrames(frames) {}
    _snd_pcm* pcm;
    int bufferFrames;
};

} // namespace dozeru
