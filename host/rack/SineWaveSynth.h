#pragma once

#include "rack/InternalProcessor.h"

namespace sonaro
{

/** The built-in "Sine Wave Synth": a MIDI instrument of 8 sine voices.
    Audio thread for processBlock. */
class SineWaveSynth : public InternalProcessor
{
public:
    static constexpr const char* identifier = "Sine Wave Synth";
    static constexpr int voiceCount = 8;

    SineWaveSynth();

    void prepareToPlay(double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

private:
    juce::Synthesiser synth;
};

} // namespace sonaro
