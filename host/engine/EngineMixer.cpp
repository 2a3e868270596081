/*
 * Turns the microphone into a scaled voice, measures it and passes it through the effects, then
 * builds two separate mixes from the result: the headphones and the virtual microphone, both able
 * to carry music from the link. Long blocks are cut into parts that fit the fixed buffers, and a
 * part loads the atomic settings as it runs. Those buffers are reused along the way, so the order
 * of the stages matters: storage is overwritten only once its earlier content has been consumed.
 */
#include "engine/EngineMixer.h"

#include "engine/VAD.h"

#include <algorithm>
#include <cmath>

namespace sonaro
{
namespace
{
constexpr double fullScale = 2147483647.0;
}

// Sized once for the longest part, so processPart can index up to n without growing anything;
// scratch holds two words a frame.
EngineMixer::EngineMixer(VAD& l) : link(l), scratch(std::size_t(maxBlockFrames) * 2)
{
    for (int c = 0; c < 2; ++c)
    {
        voice[c].assign(std::size_t(maxBlockFrames), 0.0f);
        effected[c].assign(std::size_t(maxBlockFrames), 0.0f);
        musicBlock[c].assign(std::size_t(maxBlockFrames), 0.0f);
    }
}

void EngineMixer::prepare(double sampleRate)
{
    effectGuard.prepare(sampleRate);
    effectOffset.prepare(sampleRate);
    headphonesGuard.prepare(sampleRate);
    micGuard.prepare(sampleRate);
}

long long EngineMixer::takeNonFiniteCount()
{
    // A bad effect sample is silenced by the first guard, so the later ones do not count it again:
    // 64 NaN and 32 infinite samples from the effects add up to 96.
    return effectGuard.takeNonFiniteCount() + headphonesGuard.takeNonFiniteCount()
           + micGuard.takeNonFiniteCount();
}

void EngineMixer::setMicGain(int gain)
{
    if (gain >= 1 && gain <= 100)
        micGain.store(gain, std::memory_order_relaxed);
}

void EngineMixer::setMicChannelCopy(int copy)
{
    if (copy >= 0 && copy <= 2)
        micChannelCopy.store(copy, std::memory_order_relaxed);
}

void EngineMixer::process(const float* const inputs[2], float* const outputs[2], int n,
                          MixerEffects* effects)
{
    for (int done = 0; done < n;)
    {
        // 11364 frames run as 11264 and then 100; an n of zero or less does nothing.
        const int part = std::min(n - done, maxBlockFrames);
        // A null channel must stay null: with an offset added it would slip past the null checks
        // in processPart.
        const float* const in[2] = {inputs[0] != nullptr ? inputs[0] + done : nullptr,
                                    inputs[1] != nullptr ? inputs[1] + done : nullptr};
        float* const out[2] = {outputs[0] != nullptr ? outputs[0] + done : nullptr,
                               outputs[1] != nullptr ? outputs[1] + done : nullptr};
        processPart(in, out, part, effects);
        done += part;
    }
}

void EngineMixer::processPart(const float* const inputs[2], float* const outputs[2], int n,
                              MixerEffects* effects)
{
    const auto count = std::size_t(n);
    const std::size_t blockBytes = count * 8;

    // Mic.
    const int copy = micChannelCopy.load(std::memory_order_relaxed);
    // Still in percent: volume 50 and gain 4 make 200, so an input of 0.1 becomes 0.2.
    const float micScale = float(micVolume.load(std::memory_order_relaxed))
                           * float(micGain.load(std::memory_order_relaxed));
    for (int c = 0; c < 2; ++c)
    {
        const float* source = inputs[copy == 1 ? 0 : copy == 2 ? 1 : c];
        if (source == nullptr)
            continue;
        for (std::size_t i = 0; i < count; ++i)
            voice[c][i] = source[i] * micScale / 100.0f;
    }

    // Levels; the left one is the voice level the ducking follows.
    double peaks[2] {};
    for (int c = 0; c < 2; ++c)
        for (std::size_t i = 0; i < count; ++i)
            peaks[c] = std::max(peaks[c], double(std::fabs(voice[c][i])));
    peakLeft.store(peaks[0], std::memory_order_relaxed);
    peakRight.store(peaks[1], std::memory_order_relaxed);
    link.treatments().setVoiceLevel(peaks[0]);

    // Effects.
    const float* const voiceChannels[2] = {voice[0].data(), voice[1].data()};
    float* const effectChannels[2] = {effected[0].data(), effected[1].data()};
    if (effects != nullptr)
    {
        // The guard goes before the offset remover, which carries state between blocks and could
        // hold on to a NaN.
        effects->process(voiceChannels, effectChannels, n);
        effectGuard.process(effectChannels, n);
        effectOffset.process(effectChannels, n);
    }
    else
        for (auto& channel : effected)
            std::fill_n(channel.begin(), count, 0.0f);

    // Music.
    for (auto& channel : musicBlock)
        std::fill_n(channel.begin(), count, 0.0f);
    // A ring short of a whole block gives silence and keeps its bytes: 63 queued frames stay put
    // when 64 are wanted.
    if (link.musicRing().take(scratch.data(), blockBytes) == blockBytes)
    {
        const double scale = musicVolume.load(std::memory_order_relaxed) / 100.0;
        for (std::size_t i = 0; i < count; ++i)
            for (int c = 0; c < 2; ++c)
                musicBlock[c][i] = float(scratch[2 * i + c] / fullScale * scale);
    }

    // Headphones: music, the monitored voice, the listen-only device, all at
    // the monitor volume.
    const bool monitorOn = monitor.load(std::memory_order_relaxed);
    for (int c = 0; c < 2; ++c)
    {
        if (outputs[c] == nullptr)
            continue;
        for (std::size_t i = 0; i < count; ++i)
            outputs[c][i] = musicBlock[c][i] + (monitorOn ? effected[c][i] : 0.0f);
    }
    // scratch is free again here, as the music already sits in musicBlock.
    if (link.listenOnlyRing().take(scratch.data(), blockBytes) == blockBytes)
    {
        const double scale = notMixVolume.load(std::memory_order_relaxed) / 100.0;
        for (int c = 0; c < 2; ++c)
            if (outputs[c] != nullptr)
                for (std::size_t i = 0; i < count; ++i)
                    outputs[c][i] += float(scratch[2 * i + c] / fullScale * scale);
    }
    const float monitorScale = float(monitorVolume.load(std::memory_order_relaxed)) / 100.0f;
    for (int c = 0; c < 2; ++c)
        if (outputs[c] != nullptr)
            for (std::size_t i = 0; i < count; ++i)
                outputs[c][i] *= monitorScale;
    headphonesGuard.process(outputs, n);

    // Virtual microphone: the processed voice, with the music on stereo mix (mixed
    // in the voice's buffers, which are free again).
    const bool mixMusic = stereoMix.load(std::memory_order_relaxed);
    const float recordScale = float(recordVolume.load(std::memory_order_relaxed)) / 100.0f;
    // Built from the stages before the monitor volume, so that setting does not touch the
    // recording: voice 0.05 plus music 0.3 at 90 % gives 0.315.
    for (int c = 0; c < 2; ++c)
        for (std::size_t i = 0; i < count; ++i)
            voice[c][i] = recordScale * (effected[c][i] + (mixMusic ? musicBlock[c][i] : 0.0f));
    float* const mic[2] = {voice[0].data(), voice[1].data()};
    micGuard.process(mic, n);
    for (std::size_t i = 0; i < count; ++i)
        for (int c = 0; c < 2; ++c)
        {
            // Needs double: as a float the limit would round up to 2^31, which does not fit the
            // 32-bit word. A sample of 1.0 scales to 2147483648 and is clamped to 2147483646. A
            // NaN would pass through the clamp, so micGuard has to run first.
            const double v = double(voice[c][i]) * 2147483648.0;
            scratch[2 * i + c] = std::int32_t(std::clamp(v, -micSampleLimit, micSampleLimit));
        }
    link.micRing().append(scratch.data(), blockBytes);
}

} // namespace sonaro
