/*
 * Carries samples from the audio callback through a ring buffer to the format writer and the
 * receiver. write fills the ring, and drain empties it from the polling thread or, at the end,
 * from the destructor.
 */
#include "studio/TakeWriter.h"

#include <algorithm>

namespace sonaro
{

TakeWriter::TakeWriter(juce::AudioFormatWriter* w, juce::TimeSliceThread& t, int bufferSamples,
                       juce::AudioFormatWriter::ThreadedWriter::IncomingDataReceiver* r)
    : writer(w), thread(t), receiver(r), fifo(bufferSamples),
      storage(std::size_t(writer->getNumChannels()), std::vector<float>(std::size_t(bufferSamples)))
{
    // The pointers stay valid because storage is not resized after this.
    for (auto& channel : storage)
        channels.push_back(channel.data());
    if (receiver != nullptr)
        receiver->reset(int(channels.size()), writer->getSampleRate(), 0);
    // Comes last, since the thread may call useTimeSlice at once.
    thread.addTimeSliceClient(this);
}

TakeWriter::~TakeWriter()
{
    // Waits for a slice in progress; afterwards only this thread touches the FIFO's
    // reading side.
    thread.removeTimeSliceClient(this);
    drain();
    writer->flush();
}

bool TakeWriter::write(const float* const* source, int numSamples)
{
    if (numSamples <= 0)
        return true;
    int start1, size1, start2, size2;
    fifo.prepareToWrite(numSamples, start1, size1, start2, size2);
    // The FIFO keeps one slot free, so a size of 8 takes at most 7 samples. Without finishedWrite
    // nothing counts as queued.
    if (size1 + size2 < numSamples)
        return false;
    for (std::size_t c = 0; c < channels.size(); ++c)
    {
        // A block may wrap: 4 samples from position 6 of 8 go to 6 and 7, then to 0 and 1.
        std::copy_n(source[c], size1, channels[c] + start1);
        std::copy_n(source[c] + size1, size2, channels[c] + start2);
    }
    fifo.finishedWrite(size1 + size2);
    return true;
}

int TakeWriter::useTimeSlice()
{
    drain();
    return pollMs;
}

void TakeWriter::drain()
{
    // Looks again after each pass, as more may have arrived meanwhile.
    for (;;)
    {
        const int ready = fifo.getNumReady();
        if (ready <= 0)
            return;
        int start1, size1, start2, size2;
        fifo.prepareToRead(ready, start1, size1, start2, size2);
        for (const auto [start, size] : {std::pair {start1, size1}, std::pair {start2, size2}})
        {
            if (size <= 0)
                continue;
            const juce::AudioBuffer<float> part(channels.data(), int(channels.size()), start, size);
            writer->writeFromAudioSampleBuffer(part, 0, size);
            if (receiver != nullptr)
                receiver->addBlock(samplesWritten, part, 0, size);
            samplesWritten += size;
        }
        // Frees the space only once both parts have been used.
        fifo.finishedRead(size1 + size2);
    }
}

} // namespace sonaro
