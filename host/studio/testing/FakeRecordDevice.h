#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <cmath>
#include <vector>

namespace sonaro::test
{

/** An input device without hardware: it tells its callback its sample rate and hands
    it blocks of a stereo sine as fast as the caller asks (faster than real time),
    with output buffers the callback must clear. */
class FakeRecordDevice : public juce::AudioIODevice
{
public:
    explicit FakeRecordDevice(double rate = 44100.0, int inputs = 2, int blockSize = 2560)
        : juce::AudioIODevice("fake", "fake"), sampleRate(rate), numInputs(inputs),
          bufferSize(blockSize), input((size_t) inputs, std::vector<float>((size_t) blockSize)),
          output(2, std::vector<float>((size_t) blockSize))
    {
    }

    /** The value of the sine this device delivers at sample `n` of channel `c`. */
    float sampleAt(juce::int64 n, int c) const
    {
        const double phase = 2.0 * juce::MathConstants<double>::pi * frequency * (double) n / sampleRate;
        return (float) (amplitude * std::sin(phase + c * 0.5));
    }

    /** Delivers the next `blocks` blocks to `callback`; the output buffers are filled
        with noise first so that a callback that leaves them alone is seen. */
    void deliver(juce::AudioIODeviceCallback& callback, int blocks = 1)
    {
        for (int b = 0; b < blocks; ++b)
        {
            std::vector<const float*> in;
            for (int c = 0; c < numInputs; ++c)
            {
                for (int i = 0; i < bufferSize; ++i)
                    input[(size_t) c][(size_t) i] = sampleAt(position + i, c);
                in.push_back(input[(size_t) c].data());
            }
            std::vector<float*> out;
            for (auto& channel : output)
            {
                std::fill(channel.begin(), channel.end(), 0.25f);
                out.push_back(channel.data());
            }
            callback.audioDeviceIOCallbackWithContext(in.data(), numInputs, out.data(), (int) out.size(),
                                                      bufferSize, {});
            position += bufferSize;
        }
    }

    const std::vector<std::vector<float>>& lastOutput() const { return output; }

    double frequency = 440.0;
    double amplitude = 0.5;

    juce::StringArray getOutputChannelNames() override { return {"L", "R"}; }
    juce::StringArray getInputChannelNames() override { return {"L", "R"}; }
    juce::Array<double> getAvailableSampleRates() override { return {sampleRate}; }
    juce::Array<int> getAvailableBufferSizes() override { return {bufferSize}; }
    int getDefaultBufferSize() override { return bufferSize; }
    juce::String open(const juce::BigInteger&, const juce::BigInteger&, double, int) override { return {}; }
    void close() override {}
    bool isOpen() override { return true; }
    void start(juce::AudioIODeviceCallback*) override {}
    void stop() override {}
    bool isPlaying() override { return true; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return bufferSize; }
    double getCurrentSampleRate() override { return sampleRate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return 3; }
    juce::BigInteger getActiveInputChannels() const override { return numInputs == 1 ? 1 : 3; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

private:
    double sampleRate;
    int numInputs;
    int bufferSize;
    juce::int64 position = 0;
    std::vector<std::vector<float>> input;
    std::vector<std::vector<float>> output;
};

} // namespace sonaro::test
