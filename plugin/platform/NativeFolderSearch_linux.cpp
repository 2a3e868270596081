/*
 * Lists a folder through a POSIX directory stream, which the object owns from open() until
 * close(). next() pulls entries until one is not a dot entry, and asks the file system for the
 * kind only where the listing does not settle it.
 */
#include "platform/NativeFolderSearch.h"

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace Tessera::Platform
{

namespace
{
DIR* folderOf(void* handle)
{
    return static_cast<DIR*>(handle);
}

bool isDots(const char* name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}
} // namespace

NativeFolderSearch::~NativeFolderSearch()
{
    close();
}

bool NativeFolderSearch::open(const char* path)
{
    // Closing first means a failed open also ends the previous search.
    close();
    if (!path)
        return false;
    handle = ::opendir(path);
    return handle != nullptr;
}

bool NativeFolderSearch::next(Entry& entry)
{
    if (!handle)
        return false;
    for (;;)
    {
        const dirent* found = ::readdir(folderOf(handle));
        if (!found)
            return false;
        if (isDots(found->d_name))
            continue;

        bool isFolder = found->d_type == DT_DIR;
        if (found->d_type == DT_UNKNOWN || found->d_type == DT_LNK)
        {
            // The entry's kind is not in the listing, or it is a link: ask for what it names.
            struct stat info;
            // Looking up relative to the open stream needs no path building. Flags of 0 follow
            // links, so a link to nothing fails here and counts as no folder.
            isFolder = ::fstatat(::dirfd(folderOf(handle)), found->d_name, &info, 0) == 0 &&
                       S_ISDIR(info.st_mode);
        }
        entry.name = found->d_name;
        entry.isFolder = isFolder;
        return true;
    }
}

void NativeFolderSearch::close()
{
    if (handle)
        ::closedir(folderOf(handle));
    handle = nullptr;
}

} // namespace Tessera::Platform
