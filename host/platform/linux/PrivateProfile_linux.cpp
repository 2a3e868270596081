#include "platform/PrivateProfile.h"

#include "platform/ProfileText.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace sonaro
{

namespace
{
enum class Load
{
    ok,
    missing,
    failed
};

/** Reads a whole regular file of at most PrivateProfile::maxFileBytes. */
Load loadFile(const std::string& path, std::string& bytes, mode_t& mode)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? Load::missing : Load::failed;
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        std::size_t(info.st_size) > PrivateProfile::maxFileBytes)
    {
        ::close(fd);
        return Load::failed;
    }
    mode = info.st_mode & 07777;
    bytes.clear();
    char buffer[16384];
    for (;;)
    {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || bytes.size() + std::size_t(n) > PrivateProfile::maxFileBytes)
        {
            ::close(fd);
            return n == 0 ? Load::ok : Load::failed;
        }
        bytes.append(buffer, std::size_t(n));
    }
}

std::optional<std::string> readValue(const std::string& section, const std::string& key,
                                     const std::string& path)
{
    std::string bytes;
    mode_t mode = 0;
    if (loadFile(path, bytes, mode) != Load::ok)
        return std::nullopt;
    return ProfileText(bytes).find(section, key);
}

bool writeAll(int fd, std::string_view text)
{
    while (!text.empty())
    {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        text.remove_prefix(std::size_t(n));
    }
    return true;
}

/** Writes bytes to a temporary file beside path and renames it over path. */
bool replaceFile(const std::string& path, std::string_view bytes, mode_t mode)
{
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written || ::rename(temp.c_str(), path.c_str()) != 0)
    {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

/** Serialises this process's read-modify-write cycles, as Windows does for
    its private-profile calls; readers need no lock because files are only
    ever replaced whole. */
std::mutex& writeLock()
{
    static std::mutex lock;
    return lock;
}
} // namespace

std::string PrivateProfile::getString(const std::string& section, const std::string& key,
                                      const std::string& defaultValue, const std::string& path,
                                      std::size_t bufferChars)
{
    if (bufferChars == 0)
        return {};
    const auto value = readValue(section, key, path);
    return ProfileText::cutToUtf16Units(value ? *value : defaultValue, bufferChars - 1);
}

int PrivateProfile::getInt(const std::string& section, const std::string& key, int defaultValue,
                           const std::string& path)
{
    const auto value = readValue(section, key, path);
    return value ? ProfileText::toInt(*value, defaultValue) : defaultValue;
}

bool PrivateProfile::writeString(const std::string& section, const std::string& key,
                                 const std::string& value, const std::string& path)
{
    std::lock_guard<std::mutex> guard(writeLock());
    std::string bytes;
    mode_t mode = 0644;
    const Load loaded = loadFile(path, bytes, mode);
    if (loaded == Load::failed)
        return false; // an unreadable or foreign file is left as it is
    ProfileText text(loaded == Load::ok ? std::string_view(bytes) : std::string_view());
    if (!text.set(section, key, value))
        return false;
    return replaceFile(path, text.text(), mode);
}

} // namespace sonaro
