#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace sonaro
{

/** The file stream a take is encoded into. It notes in a flag owned by the recorder
    whether any write, seek or flush failed (a full disk, a file size limit, a device
    that went away), because the FLAC writer that owns the stream drops its results
    and deletes the stream when it is done.

    Used on the "Audio Recorder Thread" while the take is written and on the message
    thread when the writer is deleted; the flag is the only thing they share. */
class TakeOutputStream : public juce::FileOutputStream
{
public:
    /** Opens `file` for writing from its start (an existing file is truncated). */
    TakeOutputStream(const juce::File& file, std::atomic<bool>& failedFlag, size_t bufferSize);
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
