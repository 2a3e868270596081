#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace sonaro
{

/** One slot's take on disk: "<wav folder>/<file name>", e.g. "wav/rec2.flac".

    A new take is written beside the old one, into the part file, and replaces it only
    once it has been checked after a clean end; a take that fails on the way is thrown
    away and the old one stays. Message thread only. */
class TakeFile
{
public:
    TakeFile(const juce::File& wavFolder, const juce::String& fileName);

    /** The take the slot plays and saves. */
    const juce::File& getFile() const { return file; }

    /** Where a new take is written until it replaces the take: "<file name>.new" beside it. */
    const juce::File& getPartFile() const { return partFile; }

    /** Readies the part file for a new take: the wav folder is made when missing and a
        part file left by an earlier failure goes. False when the folder cannot be made
        or the old part file cannot be removed. */
    bool prepare() const;

    /** How a finished take went. */
    enum class Commit
    {
        replaced,    ///< the new take is the slot's take now
        empty,       ///< nothing was recorded: the old take stays
        writeFailed, ///< the part file was incomplete or unreadable: the old take stays
    };

    /** Ends a new take whose writer was deleted: when its stream saw no failure and
        the part file reads back as 16-bit stereo FLAC of exactly `samplesWritten`
        samples per channel, it replaces the take; otherwise it is deleted. */
    Commit commit(juce::int64 samplesWritten, bool streamFailed) const;

    /** Deletes the part file of a take that did not start. */
    void discard() const;

    /** A reader of the take if it is a readable FLAC file with audio, else null. Only
        the FLAC format is tried: a file of another format under this name is not a
        take. */
    std::unique_ptr<juce::AudioFormatReader> openReader() const;

    /** How saving a copy went. */
    enum class Save
    {
        saved,
        noTake,       ///< the take is missing or not a readable FLAC file
        targetFailed, ///< the copy could not be written (the target is left as it was)
    };

    /** Copies the take to `target` through a temporary file beside it that replaces the
        target only when complete, so a failed copy never damages an existing file. */
    Save saveCopyTo(const juce::File& target) const;

private:
    static std::unique_ptr<juce::AudioFormatReader> openFlac(const juce::File& f);

    juce::File file;
    juce::File partFile;
};

} // namespace sonaro
