#pragma once

#include "platform/NativeFolderSearch.h"
#include "runtime/CommonFileSpec.h"

#include <cstdint>

namespace Tessera
{

/** Lists the entries of one folder, one per next() call, in the order the
    system keeps them. Lives on the stack of the code that walks the folder;
    the search ends with the iterator. */
class StCommonFolderIterator
{
public:
    /** What to list. */
    enum What
    {
        files = 1,
        folders = 2,
        filesAndFolders = 3
    };

    /** typeFilter 0 lists files of any type; folders are never filtered by type. */
    explicit StCommonFolderIterator(const CommonFileSpec& folder, int what = filesAndFolders,
                                    std::uint32_t typeFilter = 0);

    /** Moves to the next accepted entry and answers 0; answers Result::noMoreEntries
        when there is none (also at once for an empty folder), and Result::generalFailure
        when the folder cannot be listed (missing, not a folder, a bare name). */
    CommonResult next();

    /** The entry found by the last successful next(). */
    const CommonFileSpec& current() const { return entry; }
    bool currentIsFolder() const { return entryIsFolder; }

private:
    bool accepts(const Platform::NativeFolderSearch::Entry& found) const;

    const CommonFileSpec folder;
    const int what;
    const std::uint32_t typeFilter;
    Platform::NativeFolderSearch search;
    bool started = false;
    CommonFileSpec entry;
    bool entryIsFolder = false;
};

} // namespace Tessera
