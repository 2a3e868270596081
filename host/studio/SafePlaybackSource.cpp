/*
 * Fills each block from the wrapped source first and then guards it in place, so the guard sees
 * exactly what would otherwise reach the device.
 */
#include "studio/SafePlaybackSource.h"

namespace sonaro
{

void SafePlaybackSource::prepareToPlay(int samplesPerBlockExpected, double sampleRate)
{
    guard.prepare(sampleRate);
    input.prepareToPlay(samplesPerBlockExpected, sampleRate);
}

void SafePlaybackSource::getNextAudioBlock(const juce::AudioSourceChannelInfo& info)
{
    input.getNextAudioBlock(info);
    if (info.buffer == nullptr || info.numSamples <= 0)
        return;
    const int channels = info.buffer->getNumChannels();
    // Both pointers start at startSample, and a mono buffer leaves the second one null.
    float* const guarded[2] = {
        channels > 0 ? info.buffer->getWritePointer(0, info.startSample) : nullptr,
        channels > 1 ? info.buffer->getWritePointer(1, info.startSample) : nullptr};
    guard.process(guarded, info.numSamples);
}

} // namespace sonaro
