#include "studio/AudioRecorder2.h"

#include "studio/TakeOutputStream.h"

#include <thread>

namespace sonaro
{

AudioRecorder2::AudioRecorder2(juce::AudioThumbnail& thumbnailToFeed) : thumbnail(thumbnailToFeed)
{
    writerThread.startThread();
}

AudioRecorder2::~AudioRecorder2()
{
    stop();
    writerThread.stopThread(5000);
}

bool AudioRecorder2::start(const juce::File& takeFile)
{
    stop();
    file = takeFile;
    const double rate = sampleRate.load();
    if (rate <= 0)
        return false;

    streamFailed = false;
    file.deleteFile();
    auto stream = std::make_unique<TakeOutputStream>(file, streamFailed);
    if (!stream->openedOk())
        return false;

    juce::FlacAudioFormat flac;
    std::unique_ptr<juce::AudioFormatWriter> writer(
        flac.createWriterFor(stream.get(), rate, 2, 16, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release(); // the writer owns it now

    // The thumbnail is reset to the take's channels and rate here and fed on the
    // writer thread.
    takeWriter = std::make_unique<TakeWriter>(writer.release(), writerThread, writerBufferSamples, &thumbnail);
    samplesRecorded = 0;
    lostBlocks = 0;
    deviceStoppedWhileRecording = false;
    lastBlockMs = juce::Time::getMillisecondCounter();
    // No callback writes while activeWriter is null: the sample count is free to reset.
    nextSampleNumber = 0;
    activeWriter.store(takeWriter.get());
    recording = true;
    return true;
}

AudioRecorder2::Take AudioRecorder2::stop()
{
    activeWriter.store(nullptr);
    // A callback that read the writer before it was cleared finishes its block first.
    while (callbackBusy.load())
        std::this_thread::yield();
    if (takeWriter == nullptr)
        return {};

    // Writes what the buffer still holds, finishes the FLAC stream and closes the file.
    takeWriter.reset();
    recording = false;
    return {samplesRecorded.load(), lostBlocks.load(), streamFailed.load()};
}

bool AudioRecorder2::hasLostDevice(juce::uint32 nowMs, juce::uint32 limitMs) const
{
    if (!recording.load())
        return false;
    return deviceStoppedWhileRecording.load() || nowMs - lastBlockMs.load() > limitMs;
}

void AudioRecorder2::audioDeviceIOCallbackWithContext(const float* const* inputChannelData,
                                                      int numInputChannels,
                                                      float* const* outputChannelData,
                                                      int numOutputChannels, int numSamples,
                                                      const juce::AudioIODeviceCallbackContext&)
{
    callbackBusy.store(true);
    if (auto* writer = activeWriter.load(); writer != nullptr && numInputChannels > 0)
    {
        lastBlockMs = juce::Time::getMillisecondCounter();
        // A mono input goes to both channels of the stereo take.
        const float* channels[2] = {inputChannelData[0], inputChannelData[numInputChannels > 1 ? 1 : 0]};
        if (writer->write(channels, numSamples))
        {
            nextSampleNumber += numSamples;
            samplesRecorded = nextSampleNumber;
        }
        else
        {
            ++lostBlocks;
        }
    }
    callbackBusy.store(false);

    for (int i = 0; i < numOutputChannels; ++i)
        if (outputChannelData[i] != nullptr)
            juce::FloatVectorOperations::clear(outputChannelData[i], numSamples);
}

void AudioRecorder2::audioDeviceAboutToStart(juce::AudioIODevice* device)
{
    sampleRate = device->getCurrentSampleRate();
}

void AudioRecorder2::audioDeviceStopped()
{
    sampleRate = 0.0;
    // Stopped by itself while a take runs: stop() clears the active writer before the
    // cell closes the device.
    if (activeWriter.load() != nullptr)
        deviceStoppedWhileRecording = true;
}

} // namespace sonaro
