/*
 * Blocking stereo float input or output on one ALSA device. open sets the format and buffer
 * length; read and write then loop until the full count has passed, and a failure recovers the
 * device and gives up that one buffer.
 */
#include "AlsaStream.h"

#include <alsa/asoundlib.h>

#include <algorithm>

namespace dozeru
{

std::unique_ptr<CardStream> AlsaStream::open(const std::string& device, Direction direction, int rate,
                                             int bufferFrames, std::string& error)
{
    snd_pcm_t* pcm = nullptr;
    const auto stream = direction == Direction::recording ? SND_PCM_STREAM_CAPTURE : SND_PCM_STREAM_PLAYBACK;
    int code = snd_pcm_open(&pcm, device.c_str(), stream, 0);
    if (code == 0)
    {
        // Two buffers in microseconds: 480 frames at 48000 give 20000. The LL keeps the product
        // from overflowing int.
        const auto latency = unsigned(2LL * bufferFrames * 1000000 / rate);
        code = snd_pcm_set_params(pcm, SND_PCM_FORMAT_FLOAT_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 2, unsigned(rate), 1,
                                  latency);
        if (code != 0)
            snd_pcm_close(pcm);
    }
    if (code != 0)
    {
        error = device + ": " + snd_strerror(code);
        return nullptr;
    }
    return std::unique_ptr<CardStream>(new AlsaStream(pcm, bufferFrames));
}

AlsaStream::~AlsaStream()
{
    snd_pcm_close(pcm);
}

bool AlsaStream::read(float* frames, int count)
{
    for (int done = 0; done < count;)
    {
        const auto n = snd_pcm_readi(pcm, frames + 2 * done, snd_pcm_uframes_t(count - done));
        if (n < 0)
        {
            snd_pcm_recover(pcm, int(n), 1);
            // Frames read before the error are silenced too.
            std::fill_n(frames, std::size_t(count) * 2, 0.0f);
            return false;
        }
        done += int(n);
    }
    return true;
}

void AlsaStream::discardBacklog()
{
    snd_pcm_drop(pcm);
    // drop stops the stream; it must be prepared before it can be read again.
    snd_pcm_prepare(pcm);
}

int AlsaStream::backlogFrames()
{
    const auto available = snd_pcm_avail(pcm);
    // An error code is negative and counts as no backlog.
    return available > 0 ? int(available) : 0;
}

bool AlsaStream::write(const float* frames, int count)
{
    for (int done = 0; done < count;)
    {
        const auto n = snd_pcm_writei(pcm, frames + 2 * done, snd_pcm_uframes_t(count - done));
        if (n < 0)
        {
            snd_pcm_recover(pcm, int(n), 1);
            return false;
        }
        done += int(n);
    }
    return true;
}

} // namespace dozeru
