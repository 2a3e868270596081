#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include "studio/TakeWriter.h"

#include <atomic>
#include <memory>

namespace sonaro
{

/** Records the input of the device it is the callback of into a 16-bit stereo FLAC
    file, through a threaded writer that the "Audio Recorder Thread" drains to disk,
    and feeds the same blocks to a thumbnail so that the waveform grows as it records.

    Threads: start() and stop() run on the message thread; the device callbacks on the
    device's thread, which never locks, allocates or waits: it copies each block into
    the take's FIFO (TakeWriter), and the writer thread feeds the file and the
    thumbnail. The active writer is one atomic pointer; the callback marks itself busy
    before it reads it, and stop() clears it and then waits (on the message thread)
    until no callback is busy, so a writer is never deleted while a block is written
    to it. The counters are atomics any thread may read. */
class AudioRecorder2 : public juce::AudioIODeviceCallback
{
public:
    /** Samples the threaded writer buffers between the device and the disk. */
    static constexpr int writerBufferSamples = 32768;

    explicit AudioRecorder2(juce::AudioThumbnail& thumbnail);
    /** Finishes an active take (its writer is deleted, which writes the rest). */
    ~AudioRecorder2() override;

    /** Starts a take in `file` at the running device's sample rate: any writer is
        stopped, the file is truncated and a FLAC writer (2 channels, 16 bits, quality 0)
        is wrapped in the threaded writer. False, with nothing recording, when no device
        runs or the file or the writer cannot be made. Message thread. */
    bool start(const juce::File& file);

    /** What a take came to. */
    struct Take
    {
        juce::int64 samples = 0; ///< per channel, as handed to the writer
        int lostBlocks = 0;      ///< blocks the writer's buffer had no room for
        bool streamFailed = false; ///< a write to the file failed (full disk, ...)
    };

    /** Ends the take: the active writer is cleared, then deleted, which writes what it
        still buffers and closes the file. Message thread. */
    Take stop();

    bool isRecording() const { return recording.load(); }

    /** The file of the current (or last) take. Message thread. */
    const juce::File& getFile() const { return file; }

    /** The sample rate of the running device; 0 when none runs. */
    double getSampleRate() const { return sampleRate.load(); }

    /** Samples per channel recorded into the current (or last) take so far. */
    juce::int64 getSamplesRecorded() const { return samplesRecorded.load(); }

    /** Blocks of the current (or last) take that the writer had no room for. */
    int getLostBlocks() const { return lostBlocks.load(); }

    /** True while recording when the device has not delivered a block for
        `limitMs` milliseconds or has stopped by itself: it went away. */
    bool hasLostDevice(juce::uint32 nowMs, juce::uint32 limitMs) const;

    void audioDeviceIOCallbackWithContext(const float* const* inputChannelData,
                                          int numInputChannels, float* const* outputChannelData,
                                          int numOutputChannels, int numSamples,
                                          const juce::AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart(juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;

private:
    juce::AudioThumbnail& thumbnail;
    juce::TimeSliceThread writerThread{"Audio Recorder Thread"};

    // Message thread: the take's file, and its writer, owned while a take runs.
    juce::File file;
    std::unique_ptr<TakeWriter> takeWriter;
    // Set by the take's stream on the writer thread, read after the writer is gone.
    std::atomic<bool> streamFailed{false};

    // The writer the callback writes to (null between takes), and whether a callback
    // is between reading it and finishing its block (sequentially consistent, as
    // stop()'s clear-then-wait needs).
    std::atomic<TakeWriter*> activeWriter{nullptr};
    std::atomic<bool> callbackBusy{false};
    // Audio thread's own while a take runs: samples written so far.
    juce::int64 nextSampleNumber = 0;

    std::atomic<double> sampleRate{0.0};
    std::atomic<bool> recording{false};
    std::atomic<bool> deviceStoppedWhileRecording{false};
    std::atomic<juce::int64> samplesRecorded{0};
    std::atomic<int> lostBlocks{0};
    std::atomic<juce::uint32> lastBlockMs{0};
};

} // namespace sonaro
