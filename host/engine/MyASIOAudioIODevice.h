#pragma once

#include "platform/EngineDriverLibrary.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <memory>

namespace sonaro
{

/** The engine's device: the driver created from the library in the program
    folder (whatever driver entry was chosen), with two inputs and two
    outputs at the driver's own buffer size. Its type name is "SAO". The
    driver calls back on its own thread; start, stop, open and close belong
    to the engine thread. */
class MyASIOAudioIODevice final : public juce::AudioIODevice
{
public:
    /** libraryPath: the driver library; a failure to load or create the
        driver shows as the error of every open. */
    MyASIOAudioIODevice(const juce::String& deviceName, const juce::String& libraryPath,
                        const EngineDriverAbi::Guid& classId);
    ~MyASIOAudioIODevice() override;

    juce::StringArray getOutputChannelNames() override { return outputNames; }
    juce::StringArray getInputChannelNames() override { return inputNames; }
    juce::Array<double> getAvailableSampleRates() override;
    juce::Array<int> getAvailableBufferSizes() override;
    int getDefaultBufferSize() override { return preferredBufferSize; }

    juce::String open(const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels,
                      double sampleRate, int bufferSizeSamples) override;
    void close() override;
    bool isOpen() override { return opened; }
    void start(juce::AudioIODeviceCallback* callback) override;
    void stop() override;
    bool isPlaying() override { return playing; }
    juce::String getLastError() override { return lastError; }

    int getCurrentBufferSizeSamples() override { return bufferSize; }
    double getCurrentSampleRate() override { return currentRate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override { return activeInputs; }
    int getOutputLatencyInSamples() override { return outputLatency; }
    int getInputLatencyInSamples() override { return inputLatency; }

    /** The failure of the driver's creation, none when it was created. */
    EngineDriverLibrary::Failure getCreationFailure() const { return failure; }

private:
    static void process(void* context, const float* const* inputs, float* const* outputs, std::int32_t frames);
    /** Not the audio thread: returns once no block is in the callback. */
    void waitForBlockInProgress() const;

    std::unique_ptr<EngineDriverLibrary> library;
    EngineDriverLibrary::Failure failure = EngineDriverLibrary::Failure::none;
    juce::String creationError, lastError;
    juce::StringArray inputNames, outputNames;
    int preferredBufferSize = 0, bufferSize = 0, inputLatency = 0, outputLatency = 0;
    double currentRate = 0.0;
    bool opened = false, playing = false;
    juce::BigInteger activeInputs, activeOutputs;

    // The callback the driver's blocks go to (null while stopped), and whether a block
    // is between reading it and returning. The audio thread never locks: stop() clears
    // the callback and then waits, on its own thread, until no block is in progress
    // (both sequentially consistent, which that clear-then-wait needs).
    std::atomic<juce::AudioIODeviceCallback*> currentCallback {nullptr};
    std::atomic<bool> callbackBusy {false};
};

} // namespace sonaro
