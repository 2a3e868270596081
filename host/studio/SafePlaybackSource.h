#pragma once

#include "engine/OutputGuard.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace sonaro
{

/** The studio's playback before the device: whatever its source hands on passes the
    engine's safety stage (OutputGuard): samples that are not finite numbers become
    silence, and a limiter keeps every sample within -0.1 dBFS. A take within that
    passes sample for sample. The first two channels are guarded, stereo-linked.

    prepareToPlay and releaseResources as JUCE calls them; getNextAudioBlock on the
    device's thread. The source is not owned. */
class SafePlaybackSource final : public juce::AudioSource
{
public:
    explicit SafePlaybackSource(juce::AudioSource& source) : input(source) {}

    void prepareToPlay(int samplesPerBlockExpected, double sampleRate) override;
    void releaseResources() override { input.releaseResources(); }
    void getNextAudioBlock(const juce::AudioSourceChannelInfo& info) override;

    /** Samples that were not finite numbers since the last call (any thread). */
    long long takeNonFiniteCount() { return guard.takeNonFiniteCount(); }

private:
    juce::AudioSource& input;
    OutputGuard guard;
};

} // namespace sonaro
