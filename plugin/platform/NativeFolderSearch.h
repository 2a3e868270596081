#pragma once

#include <string>

namespace Tessera::Platform
{

/** Walks the entries of one folder in the order the system keeps them,
    leaving out "." and "..". Not shared between threads. */
class NativeFolderSearch
{
public:
    struct Entry
    {
        std::string name;
        bool isFolder = false; ///< symbolic links count as what they point to
    };

    NativeFolderSearch() = default;
    ~NativeFolderSearch();
    NativeFolderSearch(const NativeFolderSearch&) = delete;
    NativeFolderSearch& operator=(const NativeFolderSearch&) = delete;

    /** Starts a search over the folder at path; false when it cannot be listed. */
    bool open(const char* path);
    bool isOpen() const { return handle != nullptr; }
    /** The next entry; false when there are no more (or the folder cannot be read further). */
    bool next(Entry& entry);
    void close();

private:
    void* handle = nullptr; // the system's folder stream
};

} // namespace Tessera::Platform
