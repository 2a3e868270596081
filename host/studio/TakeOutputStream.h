#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace sonaro
{

/** The file stream a take is encoded into. It notes in a flag owned by the recorder
    whether any write, seek or flush failed (a full disk, a file size limit, a device
    that went away), because the FLAC writer that owns the stream drops its results
    and deletes the stream when it is done. It keeps no buffer of its own: JUCE's file
    stream reports a short write (a disk filling up mid-buffer) only for a write that
    goes straight to the file, and the FLAC encoder already hands over whole frames.

    Used on the "Audio Recorder Thread" while the take is written and on the message
    thread when the writer is deleted; the flag is the only thing they share. */
class TakeOutputStream : public juce::FileOutputStream
{
public:
    /** Opens `file` for writing from its start (an existing file is truncated). */
    TakeOutputStream(const juce::File& file, std::atomic<bool>& failedFlag);
    ~TakeOutputStream() override;

    bool write(const void* data, size_t numBytes) override;
    bool writeRepeatedByte(juce::uint8 byte, size_t numTimesToRepeat) override;
    bool setPosition(juce::int64 position) override;
    void flush() override;

private:
    bool noteResult(bool succeeded);

    std::atomic<bool>& failed;
};

} // namespace sonaro
