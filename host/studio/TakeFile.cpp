/*
 * Moves a take through its life on disk: prepare clears the way for the part file, commit checks
 * it and moves it into place, and openReader and saveCopyTo work on the finished take. Reading
 * back goes through openFlac, so commit and playback agree on what counts as FLAC.
 */
#include "studio/TakeFile.h"

namespace sonaro
{

TakeFile::TakeFile(const juce::File& wavFolder, const juce::String& fileName)
    : file(wavFolder.getChildFile(fileName)), partFile(wavFolder.getChildFile(fileName + ".new"))
{
}

bool TakeFile::prepare() const
{
    // deleteFile also succeeds when there is no part file.
    return file.getParentDirectory().createDirectory().wasOk() && partFile.deleteFile();
}

TakeFile::Commit TakeFile::commit(juce::int64 samplesWritten, bool streamFailed) const
{
    // A failed stream with no samples goes on to writeFailed, so a disk error is not reported as
    // an empty take.
    if (samplesWritten <= 0 && !streamFailed)
    {
        partFile.deleteFile();
        return Commit::empty;
    }
    bool complete = false;
    // The reader lives only inside this statement, so the part file is closed before it is moved.
    if (!streamFailed)
        if (auto reader = openFlac(partFile))
            complete = reader->numChannels == 2 && reader->bitsPerSample == 16
                       && reader->lengthInSamples == samplesWritten;

    if (complete && partFile.moveFileTo(file))
        return Commit::replaced;
    partFile.deleteFile();
    return Commit::writeFailed;
}

void TakeFile::discard() const
{
    partFile.deleteFile();
}

std::unique_ptr<juce::AudioFormatReader> TakeFile::openReader() const
{
    auto reader = openFlac(file);
    if (reader != nullptr && reader->lengthInSamples > 0 && reader->sampleRate > 0)
        return reader;
    return nullptr;
}

std::unique_ptr<juce::AudioFormatReader> TakeFile::openFlac(const juce::File& f)
{
    auto in = f.createInputStream();
    if (in == nullptr)
        return nullptr;
    juce::FlacAudioFormat flac;
    // On success the reader owns the stream; on failure the stream stays ours.
    std::unique_ptr<juce::AudioFormatReader> reader(flac.createReaderFor(in.get(), false));
    if (reader != nullptr)
        in.release();
    return reader;
}

TakeFile::Save TakeFile::saveCopyTo(const juce::File& target) const
{
    if (openReader() == nullptr)
        return Save::noTake;

    juce::TemporaryFile temporary(target, juce::TemporaryFile::useHiddenFile);
    bool copied = false;
    {
        // This scope closes both files before the temporary one replaces the target.
        juce::FileInputStream in(file);
        juce::FileOutputStream out(temporary.getFile());
        if (in.openedOk() && out.openedOk())
        {
            // -1 copies to the end of the input; a smaller count than its length means a short
            // copy.
            copied = out.writeFromInputStream(in, -1) == in.getTotalLength();
            out.flush();
            // Checked after the flush, since buffered bytes may fail only there.
            copied = copied && out.getStatus().wasOk();
        }
    }
    if (copied && temporary.overwriteTargetFileWithTemporary())
        return Save::saved;
    return Save::targetFailed;
}

} // namespace sonaro
