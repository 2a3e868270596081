/*
 * Keeps the store as one text file and lets processes take turns on it with flock. An update
 * creates the folders, then holds the exclusive lock from the read through the edit to the
 * replacement, so that no other update comes in between. A read holds the shared lock just while
 * it loads the bytes and parses them afterwards.
 */
#include "common/RegistryStore.h"

#include "common/WholeFile.h"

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
/** A store this large is not one this program wrote; it is not read. */
constexpr std::size_t maxStoreBytes = std::size_t(64) << 20;

/** Holds a lock on "<store>.lock" for the life of the object; the store
    itself is replaced by rename, so it cannot carry the lock. */
class StoreLock
{
public:
    StoreLock(const std::string& store, int operation)
    {
        // O_CLOEXEC matters for the lock: flock belongs to the open file, so a program started by
        // exec with this descriptor would keep the store locked.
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
    // The search starts at 1 to pass over a leading slash: "/a/b/s.reg" makes "/a" and "/a/b", and
    // the last part is left to be the file.
    for (auto slash = file.find('/', 1); slash != std::string::npos; slash = file.find('/', slash + 1))
    {
        const auto folder = file.substr(0, slash);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

} // namespace

RegistryStore::RegistryStore(std::string path) : file(std::move(path)) {}

RegistryStore RegistryStore::forCurrentUser()
{
    std::string base;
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
    WholeFileRead loaded = WholeFileRead::missing;
    {
        // held() is not asked here: before the first update the folder may not exist, so no lock
        // file can be made, and the read still goes on to report missing.
        StoreLock lock(file, LOCK_SH);
        loaded = readWholeFile(file, text, maxStoreBytes);
    }
    if (loaded != WholeFileRead::ok)
        return loaded == WholeFileRead::missing ? Status::missing : Status::ioError;
    auto parsed = RegistryHive::fromText(text);
    if (!parsed)
        return Status::corrupt;
    hive = std::move(*parsed);
    return Status::ok;
}

RegistryStore::Status RegistryStore::update(const std::function<bool(RegistryHive&)>& edit)
{
    if (!makeParentFolders(file))
        return Status::ioError;
    StoreLock lock(file, LOCK_EX);
    if (!lock.held())
        return Status::ioError;

    RegistryHive hive;
    std::string text;
    switch (readWholeFile(file, text, maxStoreBytes))
    {
    case WholeFileRead::failed:
        return Status::ioError;
    case WholeFileRead::missing:
        break;
    case WholeFileRead::ok:
        // For a corrupt file hive stays empty. The old text must be saved first; if that fails,
        // the update ends before the store is overwritten.
        if (auto parsed = RegistryHive::fromText(text))
            hive = std::move(*parsed);
        else if (!replaceWholeFile(file + ".corrupt", text, 0600))
            return Status::ioError;
        break;
    }
    // edit runs under the exclusive lock, so it must not call read or update on the same store:
    // that call would wait for this one forever.
    if (!edit(hive))
        return Status::ok;
    return replaceWholeFile(file, hive.toText(), 0600) ? Status::ok : Status::ioError;
}

} // namespace Tessera::Platform
