/*
 * Unpacks in two passes over the archive's entry list. The first tests names, places and declared
 * sizes and collects the cleaned paths without touching the folder; the second writes through
 * those paths, counting the real bytes as they come. Both passes use the same index, so paths[i]
 * has to belong to entry i. A failure in the second pass returns at once and leaves earlier
 * entries on disk.
 */
#include "cloud/ArchiveUnpacker.h"

namespace
{
/** The entry's path with "/" separators; empty when it may not be unpacked. */
juce::String safeEntryPath(const juce::ZipFile::ZipEntry& entry)
{
    // Backslashes are turned first, so that "a\..\b" splits into the same parts as "a/../b" below.
    const auto path = entry.filename.replaceCharacter('\\', '/');
    if (entry.isSymbolicLink || path.isEmpty() || path.startsWithChar('/') ||
        (path.length() >= 2 && path[1] == ':') || path.containsChar(0))
        return {};
    // Whole parts are compared: "a/../b" is refused, while "a..b/c" passes.
    for (const auto& part : juce::StringArray::fromTokens(path, "/", ""))
        if (part == "..")
            return {};
    return path;
}

/** True when a folder between root and file (file included) is a link. */
bool leadsThroughLink(const juce::File& root, const juce::File& file)
{
    // Climbs from the file and stops before testing root, so root itself may be a link. A file not
    // under root ends the loop at once with false.
    for (auto p = file; p != root && p.isAChildOf(root); p = p.getParentDirectory())
        if (p.isSymbolicLink())
            return true;
    return false;
}
} // namespace

ArchiveUnpacker::Outcome ArchiveUnpacker::unpack(const juce::File& archiveFile,
                                                 const juce::File& folder, juce::int64 limit)
{
    juce::ZipFile archive(archiveFile);
    const int count = archive.getNumEntries();
    if (count == 0)
        return Outcome::notAnArchive;
    if (count > maxEntries)
        return Outcome::tooLarge;

    juce::StringArray paths;
    juce::int64 declared = 0;
    for (int i = 0; i < count; ++i)
    {
        const auto* entry = archive.getEntry(i);
        const auto path = safeEntryPath(*entry);
        const auto target = folder.getChildFile(path);
        // Only the parent folders are tested for links here, since the second pass deletes a link
        // at the target itself before writing.
        if (path.isEmpty() || !target.isAChildOf(folder) ||
            leadsThroughLink(folder, target.getParentDirectory()))
            return Outcome::unsafeEntry;
        declared += entry->uncompressedSize;
        // Testing after each addition stops at the first entry over the limit: with a limit of
        // 100, sizes 60 and 50 give 110 and are refused, while 60 and 40 pass.
        if (entry->uncompressedSize < 0 || declared > limit)
            return Outcome::tooLarge;
        paths.add(path);
    }

    juce::int64 written = 0;
    for (int i = 0; i < count; ++i)
    {
        const auto target = folder.getChildFile(paths[i]);
        if (paths[i].endsWithChar('/'))
        {
            if (!target.createDirectory())
                return Outcome::writeFailed;
            continue;
        }
        std::unique_ptr<juce::InputStream> in(archive.createStreamForEntry(i));
        // The links are tested again because the folder may have changed since the first pass.
        if (in == nullptr || !target.getParentDirectory().createDirectory() ||
            leadsThroughLink(folder, target.getParentDirectory()))
            return Outcome::writeFailed;
        // An existing file, or a link of that name, is replaced, never followed.
        if ((target.exists() || target.isSymbolicLink()) && !target.deleteFile())
            return Outcome::writeFailed;
        juce::int64 entryBytes = 0;
        const auto entrySize = archive.getEntry(i)->uncompressedSize;
        {
            juce::FileOutputStream out(target);
            if (!out.openedOk())
                return Outcome::writeFailed;
            char buffer[65536];
            for (;;)
            {
                const int n = in->read(buffer, int(sizeof buffer));
                if (n <= 0)
                    break;
                entryBytes += n;
                written += n;
                // Tested before the write, so the block that goes over never reaches the file.
                // entryBytes restarts with each entry; written runs on across the archive.
                if (entryBytes > entrySize || written > limit)
                {
                    out.flush();
                    target.deleteFile();
                    return Outcome::tooLarge;
                }
                if (!out.write(buffer, size_t(n)))
                    return Outcome::writeFailed;
            }
            out.flush();
            // The stream buffers its output, so a full disk may show only after the flush.
            if (out.getStatus().failed())
                return Outcome::writeFailed;
        }
    }
    return Outcome::unpacked;
}
