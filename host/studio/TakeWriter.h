#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <memory>
#include <vector>

namespace sonaro
{

/** A take's writer between the audio callback and the disk: the callback copies each
    block into a single-producer single-consumer FIFO; the writer thread, polling it,
    hands what arrived to the format writer and then to a receiver (the thumbnail), so
    neither the disk nor the thumbnail's painting lock is ever waited for on the audio
    thread, and the thread is not woken from there either (waking it takes a lock).

    Threads: write() on the audio thread only; the constructor and the destructor on the
    thread that owns the take (the message thread); the rest runs on the writer thread.
    The destructor stops the polling, writes what the FIFO still holds, feeds it to the
    receiver and deletes the format writer, which finishes the file. */
class TakeWriter final : private juce::TimeSliceClient
{
public:
    /** Polls every pollMs while there is nothing to write: the FIFO holds samples
        for far longer. */
    static constexpr int pollMs = 10;

    /** Takes the format writer; receiver (may be null) is reset to the writer's
        channels and rate and then gets every block written, at its sample position. */
    TakeWriter(juce::AudioFormatWriter* writer, juce::TimeSliceThread& thread, int bufferSamples,
               juce::AudioFormatWriter::ThreadedWriter::IncomingDataReceiver* receiver);
    ~TakeWriter() override;

    /** Audio thread: queues numSamples of the writer's channels; false, with nothing
        queued, when they do not fit. Never locks, allocates or calls the system. */
    bool write(const float* const* channels, int numSamples);

private:
    int useTimeSlice() override;
    /** Writer thread (or the destructor once polling stopped): writes what is queued. */
    void drain();

    std::unique_ptr<juce::AudioFormatWriter> writer;
    juce::TimeSliceThread& thread;
    juce::AudioFormatWriter::ThreadedWriter::IncomingDataReceiver* receiver;
    juce::AbstractFifo fifo;
    // The FIFO's samples, a vector per channel: plain memory, as an AudioBuffer's
    // copy functions also write a flag of its own that both threads would share.
    std::vector<std::vector<float>> storage;
    std::vector<float*> channels;
    // Writer thread's own: samples handed to the receiver so far.
    juce::int64 samplesWritten = 0;
};

} // namespace sonaro
