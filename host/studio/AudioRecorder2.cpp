#include "studio/AudioRecorder2.h"

#include "studio/TakeOutputStream.h"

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

    threadedWriter = std::make_unique<juce::AudioFormatWriter::ThreadedWriter>(
        writer.release(), writerThread, writerBufferSamples);
    thumbnail.reset(2, rate);
    samplesRecorded = 0;
    lostBlocks = 0;
    deviceStoppedWhileRecording = false;
    lastBlockMs = juce::Time::getMillisecondCounter();
    {
        const juce::ScopedLock lock(writerLock);
        nextSampleNumber = 0;
        activeWriter = threadedWriter.get();
    }
    recording = true;
    return true;
}

AudioRecorder2::Take AudioRecorder2::stop()
{
    {
        const juce::ScopedLock lock(writerLock);
        activeWriter = nullptr;
    }
    if (threadedWriter == nullptr)
        return {};

    // Writes what the buffer still holds, finishes the FLAC stream and closes the file.
    threadedWriter.reset();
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
    {
        const juce::ScopedLock lock(writerLock);
        if (activeWriter != nullptr && numInputChannels > 0)
        {
            lastBlockMs = juce::Time::getMillisecondCounter();
            // A mono input goes to both channels of the stereo take.
            float* channels[2] = {const_cast<float*>(inputChannelData[0]),
                                  const_cast<float*>(inputChannelData[numInputChannels > 1 ? 1 : 0])};
            if (activeWriter->write(channels, numSamples))
            {
                // A view of the device's buffers: nothing is copied.
                const juce::AudioBuffer<float> block(channels, 2, numSamples);
                thumbnail.addBlock(nextSampleNumber, block, 0, numSamples);
                nextSampleNumber += numSamples;
                samplesRecorded = nextSampleNumber;
            }
            else
            {
                ++lostBlocks;
            }
        }
    }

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
    const juce::ScopedLock lock(writerLock);
    if (activeWriter != nullptr)
        deviceStoppedWhileRecording = true;
}

} // namespace sonaro
