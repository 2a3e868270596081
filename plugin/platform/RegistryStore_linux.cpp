/*
 * Keeps a registry hive as one text file in the user's configuration folder, shared between
 * processes. Readers take a shared lock on a companion file, load the text and parse it. Writers
 * take the exclusive lock, load, edit, and swap in a complete new file.
 */
#include "platform/RegistryStore.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tessera::Platform
{

namespace
{
/** Holds a lock on "<store>.lock" for the life of the object; the store
    itself is replaced by rename, so it cannot carry the lock. */
class StoreLock
{
public:
    StoreLock(const std::string& store, int operation)
    {
        fd = ::open((store + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0)
            while (::flock(fd, operation) != 0 && errno == EINTR)
            {
            }
    }
    ~StoreLock()
    {
        if (fd >= 0)
            ::close(fd); // closing drops the lock
    }
    bool held() const { return fd >= 0; }

private:
    int fd = -1;
};

/** Creates every missing folder of the store's path (0700: the user's own). */
bool makeParentFolders(const std::string& file)
{
    // The search starts at 1 to skip the leading slash. "/a/b/s.reg" creates "/a" and then "/a/b";
    // the last part is the file and is left alone.
    for (auto slash = file.find('/', 1); slash != std::string::npos; slash = file.find('/', slash + 1))
    {
        const auto folder = file.substr(0, slash);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

enum class Load
{
    ok,
    missing,
    failed
};

Load loadFile(const std::string& path, std::string& text)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A file that does not exist is kept apart from other errors, because update() starts an empty
    // hive for the first but must stop at the second.
    if (fd < 0)
        return errno == ENOENT ? Load::missing : Load::failed;
    text.clear();
    char buffer[65536];
    for (;;)
    {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            ::close(fd);
            return n == 0 ? Load::ok : Load::failed;
        }
        text.append(buffer, std::size_t(n));
    }
}

bool writeAll(int fd, std::string_view text)
{
    while (!text.empty())
    {
        // A write may take only part of the text, so the part written is cut off the front and the
        // rest is tried again.
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        text.remove_prefix(std::size_t(n));
    }
    return true;
}

/** Writes text to a fresh temporary file beside path and renames it over path. */
bool replaceFile(const std::string& path, std::string_view text)
{
    std::string temp = path + ".XXXXXX";
    // The call fills in the X characters inside temp itself, so the rename and unlink below use
    // the real name.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // Syncing before the rename keeps the store's name from reaching a file whose content is not
    // yet on disk.
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    // close() stands first so that the descriptor is released whether or not the writing
    // succeeded.
    if (::close(fd) != 0 || !written || ::rename(temp.c_str(), path.c_str()) != 0)
    {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}
} // namespace

RegistryStore::RegistryStore(std::string path) : file(std::move(path)) {}

RegistryStore RegistryStore::forCurrentUser()
{
    std::string base;
    // Only an absolute XDG_CONFIG_HOME counts; otherwise a HOME of "/home/u" gives
    // "/home/u/.config" as the base.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/')
        base = config;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.config";
    else
        base = "/tmp";
    return RegistryStore(base + "/regstore/HKEY_CURRENT_USER.reg");
}

RegistryStore::Status RegistryStore::read(RegistryHive& hive) const
{
    std::string text;
    Load loaded = Load::missing;
    {
        // The inner block drops the lock as soon as the text is loaded, so parsing does not hold
        // up writers.
        StoreLock lock(file, LOCK_SH);
        loaded = loadFile(file, text);
    }
    if (loaded != Load::ok)
        return loaded == Load::missing ? Status::missing : Status::ioError;
    auto parsed = RegistryHive::fromText(text);
    if (!parsed)
        return Status::corrupt;
    // The caller's hive is assigned only here, so it is unchanged for every status but ok.
    hive = std::move(*parsed);
    return Status::ok;
}

RegistryStore::Status RegistryStore::update(const std::function<bool(RegistryHive&)>& edit)
{
    if (!makeParentFolders(file))
        return Status::ioError;
    // The lock stays in scope until the return, spanning load, edit and replacement, so updates by
    // two processes do not lose each other's changes. The folders must exist first, since the lock
    // file lies beside the store.
    StoreLock lock(file, LOCK_EX);
    if (!lock.held())
        return Status::ioError;

    RegistryHive hive;
    std::string text;
    switch (loadFile(file, text))
    {
    case Load::failed:
        return Status::ioError;
    case Load::missing:
        break;
    case Load::ok:
        // Text that does not parse is saved beside the store and editing starts from an empty
        // hive. If that copy cannot be made, the update stops and leaves the store as it was.
        if (auto parsed = RegistryHive::fromText(text))
            hive = std::move(*parsed);
        else if (!replaceFile(file + ".corrupt", text))
            return Status::ioError;
        break;
    }
    // An edit that returns false asks for no write, which counts as success.
    if (!edit(hive))
        return Status::ok;
    return replaceFile(file, hive.toText()) ? Status::ok : Status::ioError;
}

} // namespace Tessera::Platform
