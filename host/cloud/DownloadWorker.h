#pragma once

#include "cloud/ArchiveUnpacker.h"
#include "cloud/DownloadItem.h"

#include <juce_core/juce_core.h>

/** The steps of one download on the download thread: the information and
    content requests (with the session cookie), the archive written beside
    its target as "<base>.zip" (or "<base>2.zip", "<base>3.zip"... while that
    name is taken), unpacked and deleted. Sounds go into
    "sound/<category>", effect racks into "effect/<category>", the plug-ins an
    effect's information names into "vst" (unless "vst/<P>.so" or "vst/<P>.dll"
    is there already).

    Refused, as a failed download: a plug-in or category name that is not a
    single name (isSingleName); an item name that would put its archive
    outside the category folder; an archive that would write outside its
    folder, is too large unpacked, cannot be read or holds nothing
    (ArchiveUnpacker). Touches no component. */
class DownloadWorker
{
public:
    explicit DownloadWorker(juce::File programFolder,
                            juce::int64 unpackLimit = ArchiveUnpacker::maxUnpackedBytes);

    /** Runs the item's download: DownloadItem::complete or DownloadItem::failed. */
    int download(const DownloadItem& item) const;

    /** The first free "<base>.zip", "<base>2.zip", ... in folder. */
    static juce::File freeArchiveFile(const juce::File& folder, const juce::String& base);
    /** A plug-in or category name: not empty, no "/", "\\", ".." or NUL. */
    static bool isSingleName(const juce::String& name);

private:
    int downloadSound(const DownloadItem& item) const;
    int downloadEffect(const DownloadItem& item) const;
    bool fetchPlugin(const juce::String& name, const juce::String& prefix) const;
    /** Writes bytes to zip, unpacks it into its folder and deletes it. */
    bool unpackInto(const juce::File& zip, const juce::MemoryBlock& bytes) const;

    juce::File program;
    juce::int64 unpackLimit;
};
