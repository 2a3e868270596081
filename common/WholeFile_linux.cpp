/*
 * Reads and replaces whole files with POSIX calls. A read checks the open file first and then
 * collects it in blocks; a replacement fills a temporary file and renames it into place as the
 * last step.
 */
#include "common/WholeFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tessera::Platform
{

namespace
{
bool writeAll(int fd, std::string_view text)
{
    while (!text.empty())
    {
        // write may take only part of the text; the rest goes in the next round.
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        text.remove_prefix(std::size_t(n));
    }
    return true;
}
} // namespace

WholeFileRead readWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes,
                            unsigned* mode)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? WholeFileRead::missing : WholeFileRead::failed;
    struct stat info
    {
    };
    // Checked on the descriptor, not the path, so the answer belongs to the very file that is
    // read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || std::size_t(info.st_size) > maxBytes)
    {
        ::close(fd);
        return WholeFileRead::failed;
    }
    if (mode)
        *mode = info.st_mode & 07777;
    bytes.clear();
    char buffer[16384];
    for (;;)
    {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // The size is checked again while reading: the file may grow meanwhile.
        if (n <= 0 || bytes.size() + std::size_t(n) > maxBytes)
        {
            ::close(fd);
            return n == 0 ? WholeFileRead::ok : WholeFileRead::failed;
        }
        bytes.append(buffer, std::size_t(n));
    }
}

bool replaceWholeFile(const std::string& path, std::string_view bytes, unsigned mode)
{
    // In the same directory, since rename cannot cross file systems.
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // mkostemp creates the file with mode 0600, hence fchmod. fsync comes before the rename, so
    // the name does not move to data still waiting to be written.
    const bool written = ::fchmod(fd, mode_t(mode)) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    // close stands first so that it runs even when writing failed.
    if (::close(fd) != 0 || !written || ::rename(temp.c_str(), path.c_str()) != 0)
    {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

} // namespace Tessera::Platform
