#pragma once

#include <cstdint>
#include <string>

namespace Tessera::Platform
{

/** File and folder services of the operating system, answered as plain values.
    Every path is used exactly as given; callers decide which paths they accept. */
class NativeFileSystem
{
public:
    enum class Kind
    {
        missing,
        file, ///< anything that exists and is not a folder
        folder
    };

    enum class Error
    {
        none,
        notFound,
        notFolder,    ///< a part of the path is a file
        notEmpty,     ///< a folder to remove still has entries
        exists,       ///< something of that name is already there
        accessDenied, ///< includes read-only file systems
        other
    };

    /** Local calendar time. */
    struct DateTime
    {
        int year = 0;
        int month = 0; ///< 1-12
        int day = 0;   ///< 1-31
        int hour = 0;
        int minute = 0;
        int second = 0;
        int millisecond = 0;
    };

    enum class DateResult
    {
        ok,
        notFound,
        notConvertible ///< the time lies outside what the calendar functions can express
    };

    enum class Access
    {
        granted,
        denied,
        unknown ///< the rights could not be read
    };

    struct FreeSpace
    {
        bool rootExists = false;
        /** Bytes available to the current user; 0 when the system cannot tell. */
        std::int64_t bytes = 0;
    };

    /** Follows symbolic links. */
    static Kind kindOf(const char* path);
    /** The size of an existing file, 0 for folders and anything missing. */
    static std::int64_t fileSize(const char* path);
    /** A file (not a folder) that nobody may write: no write permission bit at all. */
    static bool isReadOnlyFile(const char* path);
    /** Effective rights of the calling process; asking for no right tests existence only. */
    static Access checkAccess(const char* path, bool execute, bool write, bool read);

    static Error makeFolder(const char* path);
    /** A folder is removed only when empty; a file or a symbolic link is deleted. */
    static Error remove(const char* path);

    /** Space on the file system holding path, capped at 2^63 - 1. */
    static FreeSpace freeSpace(const char* path);
    static DateResult modificationTime(const char* path, DateTime* date);

    /** The folder where the user's data of programs lives, without a trailing separator:
        $XDG_DATA_HOME, else ~/.local/share (Linux); %APPDATA% (Windows). */
    static std::string userDataFolder();
    /** A path that names its place without the current folder: "/..." (Linux); a drive
        and a separator ("C:\\", "C:/") or a leading separator (the drive's root, or a
        network path "\\\\server") (Windows). */
    static bool isAbsolutePath(const char* path);
};

} // namespace Tessera::Platform
