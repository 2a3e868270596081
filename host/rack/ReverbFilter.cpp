/*
 * Runs the reverb in place on the first one or two channels of a block.
 */
#include "rack/ReverbFilter.h"

namespace sonaro
{

ReverbFilter::ReverbFilter() : InternalProcessor(identifier, false, false) {}

void ReverbFilter::prepareToPlay(double sampleRate, int)
{
    reverb.setSampleRate(sampleRate);
    // Clears the delay lines, so no tail from earlier playback sounds after a restart.
    reverb.reset();
}

void ReverbFilter::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const int samples = buffer.getNumSamples();
    // Channels past the second stay as they came; a buffer without channels is skipped.
    if (buffer.getNumChannels() >= 2)
        reverb.processStereo(buffer.getWritePointer(0), buffer.getWritePointer(1), samples);
    else if (buffer.getNumChannels() == 1)
        reverb.processMono(buffer.getWritePointer(0), samples);
}

} // namespace sonaro
