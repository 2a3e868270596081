#pragma once

#include "rack/InternalProcessor.h"

namespace sonaro
{

/** The built-in "Reverb": JUCE's Reverb with its default parameters on
    each stereo block. Audio thread for processBlock. */
class ReverbFilter : public InternalProcessor
{
public:
    static constexpr const char* identifier = "Reverb";

    ReverbFilter();

    void prepareToPlay(double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override;

private:
    juce::Reverb reverb;
};

} // namespace sonaro
