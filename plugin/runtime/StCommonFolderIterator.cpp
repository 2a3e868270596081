/*
 * Walks a folder through the platform search, which is opened by the first next() and closed when
 * the entries run out; accepts() drops entries of an unwanted kind or type on the way.
 */
#include "runtime/StCommonFolderIterator.h"

#include "runtime/CommonFileTypeMap.h"

namespace Tessera
{

StCommonFolderIterator::StCommonFolderIterator(const CommonFileSpec& folderToList, int whatToList,
                                               std::uint32_t filter)
    : folder(folderToList), what(whatToList), typeFilter(filter)
{
}

CommonResult StCommonFolderIterator::next()
{
    if (!started)
    {
        // Set before the open, so a folder that failed to open is not opened again by a later
        // call.
        started = true;
        // A bare name would be listed relative to the current folder: refused like a missing one.
        if (folder.isBareName() || !search.open(folder.getPath().c_str()))
            return Result::generalFailure;
    }

    Platform::NativeFolderSearch::Entry found;
    while (search.next(found))
    {
        if (!accepts(found))
            continue;
        entry = folder.getChild(found.name);
        entryIsFolder = found.isFolder;
        return Result::ok;
    }
    search.close();
    return Result::noMoreEntries;
}

bool StCommonFolderIterator::accepts(const Platform::NativeFolderSearch::Entry& found) const
{
    if (found.isFolder)
        return (what & folders) != 0;
    if ((what & files) == 0)
        return false;
    // The type comes from the name alone; filter 0 skips that lookup.
    return typeFilter == 0 || CommonFileSpec(found.name).getFileType() == typeFilter;
}

} // namespace Tessera
