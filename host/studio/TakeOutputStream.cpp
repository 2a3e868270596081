/*
 * Passes each operation on to JUCE's file stream and sends the outcome through noteResult, which
 * raises the shared flag on failure.
 */
#include "studio/TakeOutputStream.h"

namespace sonaro
{

TakeOutputStream::TakeOutputStream(const juce::File& file, std::atomic<bool>& failedFlag)
    : juce::FileOutputStream(file, 0), failed(failedFlag)
{
    if (openedOk())
    {
        // JUCE opens an existing file at its end, and truncate cuts at the current position, so
        // the rewind comes first.
        setPosition(0);
        truncate();
    }
    noteResult(getStatus().wasOk());
}

TakeOutputStream::~TakeOutputStream() = default;

bool TakeOutputStream::write(const void* data, size_t numBytes)
{
    return noteResult(juce::FileOutputStream::write(data, numBytes));
}

bool TakeOutputStream::writeRepeatedByte(juce::uint8 byte, size_t numTimesToRepeat)
{
    // In pieces through write(), which sees every failure.
    return noteResult(juce::OutputStream::writeRepeatedByte(byte, numTimesToRepeat));
}

bool TakeOutputStream::setPosition(juce::int64 position)
{
    return noteResult(juce::FileOutputStream::setPosition(position));
}

void TakeOutputStream::flush()
{
    juce::FileOutputStream::flush();
    // The base flush returns nothing, so only the stream's status can reveal a failure here.
    noteResult(true);
}

// Only ever raises the flag, so a later success cannot hide an earlier failure.
bool TakeOutputStream::noteResult(bool succeeded)
{
    // The stream keeps its first error in its status.
    if (!succeeded || getStatus().failed())
        failed = true;
    return succeeded;
}

} // namespace sonaro
