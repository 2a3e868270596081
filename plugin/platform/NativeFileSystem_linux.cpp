/*
 * Answers questions about paths and creates or removes entries through POSIX calls, turning the
 * results into the plain enums and structs of the class. The stat-based queries share statOf,
 * which follows symbolic links and treats a null path as a failed lookup, while remove looks at
 * the link itself. makeFolder and remove pass errno through errorOf straight after the failing
 * call, before another call can overwrite it. Nothing is kept between calls, so each answer holds
 * only for the moment it was taken.
 */
#include "platform/NativeFileSystem.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace Tessera::Platform
{

namespace
{
// Codes without a case of their own, such as ENOSPC, become other.
NativeFileSystem::Error errorOf(int code)
{
    switch (code)
    {
    case 0:
        return NativeFileSystem::Error::none;
    case ENOENT:
        return NativeFileSystem::Error::notFound;
    case ENOTDIR:
        return NativeFileSystem::Error::notFolder;
    case ENOTEMPTY:
        return NativeFileSystem::Error::notEmpty;
    case EEXIST:
        return NativeFileSystem::Error::exists;
    case EACCES:
    case EPERM:
    case EROFS:
        return NativeFileSystem::Error::accessDenied;
    default:
        return NativeFileSystem::Error::other;
    }
}

bool statOf(const char* path, struct stat* info)
{
    return path && ::stat(path, info) == 0;
}
} // namespace

NativeFileSystem::Kind NativeFileSystem::kindOf(const char* path)
{
    struct stat info;
    if (!statOf(path, &info))
        return Kind::missing;
    return S_ISDIR(info.st_mode) ? Kind::folder : Kind::file;
}

std::int64_t NativeFileSystem::fileSize(const char* path)
{
    struct stat info;
    if (!statOf(path, &info) || S_ISDIR(info.st_mode) || info.st_size < 0)
        return 0;
    return static_cast<std::int64_t>(info.st_size);
}

bool NativeFileSystem::isReadOnlyFile(const char* path)
{
    struct stat info;
    // Looks at the permission bits alone, so a file with mode 0444 counts as read-only even for a
    // superuser who could write it; checkAccess answers for the calling process instead.
    return statOf(path, &info) && S_ISREG(info.st_mode) &&
           (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

NativeFileSystem::Access NativeFileSystem::checkAccess(const char* path, bool execute, bool write,
                                                       bool read)
{
    if (!path)
        return Access::unknown;
    int wanted = (execute ? X_OK : 0) | (write ? W_OK : 0) | (read ? R_OK : 0);
    if (wanted == 0)
        wanted = F_OK;
    // AT_EACCESS tests the effective user and group; without it faccessat would use the real ones.
    if (::faccessat(AT_FDCWD, path, wanted, AT_EACCESS) == 0)
        return Access::granted;
    return (errno == EACCES || errno == EROFS || errno == ETXTBSY) ? Access::denied
                                                                   : Access::unknown;
}

NativeFileSystem::Error NativeFileSystem::makeFolder(const char* path)
{
    if (!path)
        return Error::other;
    // Only the last part of the path is created, and the process umask takes bits away from 0777.
    return ::mkdir(path, 0777) == 0 ? Error::none : errorOf(errno);
}

NativeFileSystem::Error NativeFileSystem::remove(const char* path)
{
    struct stat info;
    if (!path || ::lstat(path, &info) != 0)
        return Error::notFound;
    // lstat does not follow links, so a link to a folder is no directory here and goes to unlink,
    // which leaves the target alone.
    if (!S_ISDIR(info.st_mode))
        return ::unlink(path) == 0 ? Error::none : errorOf(errno);
    if (::rmdir(path) == 0)
        return Error::none;
    // POSIX lets rmdir answer EEXIST instead of ENOTEMPTY for a folder with entries.
    return errno == EEXIST ? Error::notEmpty : errorOf(errno);
}

NativeFileSystem::FreeSpace NativeFileSystem::freeSpace(const char* path)
{
    FreeSpace answer;
    struct stat info;
    if (!statOf(path, &info))
        return answer;
    answer.rootExists = true;

    struct statvfs volume;
    if (::statvfs(path, &volume) != 0)
        return answer;
    // The product of two 64-bit counts can exceed 64 bits, so it is formed in 128 bits and capped
    // before narrowing. 1000 available blocks of 4096 bytes give 4096000.
    constexpr auto cap = static_cast<unsigned __int128>(std::numeric_limits<std::int64_t>::max());
    const auto bytes = static_cast<unsigned __int128>(volume.f_bavail) * volume.f_frsize;
    answer.bytes = static_cast<std::int64_t>(bytes > cap ? cap : bytes);
    return answer;
}

NativeFileSystem::DateResult NativeFileSystem::modificationTime(const char* path, DateTime* date)
{
    struct stat info;
    if (!statOf(path, &info))
        return DateResult::notFound;
    std::tm calendar{};
    const std::time_t seconds = info.st_mtim.tv_sec;
    // tm_year counts from 1900; the limit keeps the addition below from overflowing int.
    if (!::localtime_r(&seconds, &calendar) ||
        calendar.tm_year > std::numeric_limits<int>::max() - 1900)
        return DateResult::notConvertible;
    if (date)
    {
        date->year = calendar.tm_year + 1900;
        date->month = calendar.tm_mon + 1;
        date->day = calendar.tm_mday;
        date->hour = calendar.tm_hour;
        date->minute = calendar.tm_min;
        date->second = calendar.tm_sec;
        date->millisecond = static_cast<int>(info.st_mtim.tv_nsec / 1000000);
    }
    return DateResult::ok;
}

std::string NativeFileSystem::userDataFolder()
{
    // A relative or empty value is ignored and the next choice is tried. With only HOME=/home/u
    // set, the answer is /home/u/.local/share.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return xdg;
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::string(home) + "/.local/share";
    return "/tmp";
}

bool NativeFileSystem::isAbsolutePath(const char* path)
{
    return path && *path == '/';
}

} // namespace Tessera::Platform
