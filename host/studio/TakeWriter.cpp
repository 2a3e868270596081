#include "studio/TakeWriter.h"

namespace sonaro
{

TakeWriter::TakeWriter(juce::AudioFormatWriter* w, juce::TimeSliceThread& t, int bufferSamples,
                       juce::AudioFormatWriter::ThreadedWriter::IncomingDataReceiver* r)
    : writer(w), thread(t), receiver(r), fifo(bufferSamples),
      buffer(int(writer->getNumChannels()), bufferSamples)
{
    if (receiver != nullptr)
        receiver->reset(buffer.getNumChannels(), writer->getSampleRate(), 0);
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

bool TakeWriter::write(const float* const* channels, int numSamples)
{
    if (numSamples <= 0)
        return true;
    int start1, size1, start2, size2;
    fifo.prepareToWrite(numSamples, start1, size1, start2, size2);
    if (size1 + size2 < numSamples)
        return false;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        buffer.copyFrom(c, start1, channels[c], size1);
        if (size2 > 0)
            buffer.copyFrom(c, start2, channels[c] + size1, size2);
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
            const juce::AudioBuffer<float> part(buffer.getArrayOfWritePointers(), buffer.getNumChannels(),
                                                start, size);
            writer->writeFromAudioSampleBuffer(part, 0, size);
            if (receiver != nullptr)
                receiver->addBlock(samplesWritten, part, 0, size);
            samplesWritten += size;
        }
        fifo.finishedRead(size1 + size2);
    }
}

} // namespace sonaro
