#pragma once

#include "settings/testing/FakeAudioDevice.h"

#include <cmath>
#include <vector>

namespace sonaro::test
{

/** An input device without hardware: it tells its callback its sample rate and hands
    it blocks of a stereo sine as fast as the caller asks (faster than real time),
    with output buffers the callback must clear. */
class FakeRecordDevice : public sonaro::testing::FakeAudioDevice
{
public:
    explicit FakeRecordDevice(double rate = 44100.0, int inputs = 2, int blockSize = 2560)
        : sonaro::testing::FakeAudioDevice(rate, blockSize, inputs, 2), sampleRate(rate), numInputs(inputs),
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

private:
    double sampleRate;
    int numInputs;
    int bufferSize;
    juce::int64 position = 0;
    std::vector<std::vector<float>> input;
    std::vector<std::vector<float>> output;
};

} // namespace sonaro::test
