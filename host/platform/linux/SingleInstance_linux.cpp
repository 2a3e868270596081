#include "platform/SingleInstance.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#ifndef SONARO_SINGLE_INSTANCE_GUID
#error "SONARO_SINGLE_INSTANCE_GUID is a setting of the build (host/platform/CMakeLists.txt)"
#endif

namespace sonaro
{

static_assert(sizeof(SONARO_SINGLE_INSTANCE_GUID) == 39, "the GUID is 38 characters in braces");

SingleInstance::SingleInstance() : SingleInstance(SONARO_SINGLE_INSTANCE_GUID) {}

SingleInstance::SingleInstance(std::string lockName) : name(std::move(lockName)) {}

SingleInstance::~SingleInstance()
{
    if (fd >= 0)
        ::close(fd); // closing the only descriptor drops the lock
}

const char* SingleInstance::buildGuid()
{
    return SONARO_SINGLE_INSTANCE_GUID;
}

std::string SingleInstance::lockFilePath(const std::string& lockName)
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/')
        return std::string(runtime) + "/" + lockName + ".lock";
    // /tmp is shared by all users; the user id keeps the lock per user as the
    // runtime folder would.
    return "/tmp/" + lockName + "-" + std::to_string(::getuid()) + ".lock";
}

bool SingleInstance::acquire()
{
    if (fd >= 0)
        return true;
    if (name.empty() || name.find('/') != std::string::npos)
        return false;

    // flock() locks belong to the open file description: a second object in
    // this process is refused as well, and the kernel drops the lock when the
    // holder dies. O_CLOEXEC keeps started programs from inheriting it.
    const int file =
        ::open(lockFilePath(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file < 0)
        return false;
    int locked;
    do
        locked = ::flock(file, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0)
    {
        ::close(file);
        return false;
    }
    fd = file;
    return true;
}

} // namespace sonaro
