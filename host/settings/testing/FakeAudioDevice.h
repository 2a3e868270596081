/*
 * Stands in for an audio device in tests that call the callback themselves. Rate, block size and
 * channel masks are fixed by the constructor, and the getters hand them to the code under test.
 * Opening, starting and stopping change nothing, so the device reports itself open and playing
 * from the moment it is built.
 */
#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

namespace sonaro::testing
{

/** A device that only reports its rate, block size and channels, so a test
    can drive an audio callback by hand as the device's thread would. */
class FakeAudioDevice : public juce::AudioIODevice
{
public:
    FakeAudioDevice(double rate, int block, int inputs, int outputs)
        : juce::AudioIODevice("fake", "fake"), sampleRate(rate), blockSize(block)
    {
        // Sets bits 0 to inputs - 1: two inputs give the mask 0b11, and zero leaves no channel
        // active.
        inputChannels.setRange(0, inputs, true);
        outputChannels.setRange(0, outputs, true);
    }

    juce::StringArray getOutputChannelNames() override { return {"1", "2"}; }
    juce::StringArray getInputChannelNames() override { return {"1", "2"}; }
    juce::Array<double> getAvailableSampleRates() override { return {sampleRate}; }
    juce::Array<int> getAvailableBufferSizes() override { return {blockSize}; }
    int getDefaultBufferSize() override { return blockSize; }
    // JUCE reads an empty string as success; the requested channels, rate and block size are
    // ignored.
    juce::String open(const juce::BigInteger&, const juce::BigInteger&, double, int) override { return {}; }
    void close() override {}
    bool isOpen() override { return true; }
    // The callback is not kept, so blocks reach it only when the test calls it directly.
    void start(juce::AudioIODeviceCallback*) override {}
    void stop() override {}
    bool isPlaying() override { return true; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return blockSize; }
    double getCurrentSampleRate() override { return sampleRate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return outputChannels; }
    juce::BigInteger getActiveInputChannels() const override { return inputChannels; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

private:
    double sampleRate;
    int blockSize;
    juce::BigInteger inputChannels, outputChannels;
};

} // namespace sonaro::testing
