#pragma once

#include <juce_core/juce_core.h>

/** Unpacks a downloaded ZIP archive into a folder, overwriting files there,
    without ever writing outside it.

    Every entry is checked before anything is written: an entry that is a
    link, whose name is absolute ("/x", "C:x"), holds a ".." part, or leads
    through a link already in the folder makes the whole archive refused.
    The unpacked size is limited (zip bombs): the sizes the archive declares
    may add up to at most the limit, and writing stops, the archive refused,
    when an entry's data outgrows its declared size or the limit. */
class ArchiveUnpacker
{
public:
    /** 512 MiB: far above any sound, effect rack or plug-in archive. */
    static constexpr juce::int64 maxUnpackedBytes = juce::int64(512) * 1024 * 1024;
    static constexpr int maxEntries = 10000;

    enum class Outcome
    {
        unpacked,
        notAnArchive, ///< unreadable, or no entries
        unsafeEntry,  ///< nothing was written
        tooLarge,     ///< declared too large (nothing written) or outgrew its size
        writeFailed
    };

    static Outcome unpack(const juce::File& archive, const juce::File& folder,
                          juce::int64 limit = maxUnpackedBytes);
};
