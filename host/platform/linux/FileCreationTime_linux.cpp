#include "platform/FileCreationTime.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace sonaro
{

namespace
{

std::int64_t toMs(const statx_timestamp& t)
{
    return std::int64_t(t.tv_sec) * 1000 + std::int64_t(t.tv_nsec) / 1000000;
}

} // namespace

std::optional<std::int64_t> fileCreationTimeMs(const std::string& path)
{
    struct statx info
    {
    };
    if (::statx(AT_FDCWD, path.c_str(), AT_NO_AUTOMOUNT, STATX_BTIME | STATX_CTIME, &info) != 0)
        return std::nullopt;
    if ((info.stx_mask & STATX_BTIME) != 0)
        return toMs(info.stx_btime);
    // Some file systems (older ext, overlay on them, tmpfs before Linux 5.?, many network
    // file systems) keep no birth time. The change time is the closest stand-in: a file
    // copied in or a folder created gets it then, though a rename or a permission change
    // later moves it.
    return toMs(info.stx_ctime);
}

} // namespace sonaro
