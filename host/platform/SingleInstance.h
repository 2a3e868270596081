#pragma once

#include <string>

namespace sonaro
{

/** Keeps a second copy of the program from running: the first process to
    acquire the lock named by the build's single-instance GUID holds it until
    the object goes or the process ends (also when it is killed), and every
    other process of the same user is refused while it is held.

    The lock belongs to this object, not to the process's threads, and is not
    inherited by programs the process starts. */
class SingleInstance
{
public:
    /** The program's own lock, named by the build's GUID. */
    SingleInstance();
    /** A lock of another name (tests use their own so that a running program
        is never disturbed). */
    explicit SingleInstance(std::string name);
    ~SingleInstance();

    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    /** True when this object now holds the lock (also when it already did);
        false when another process or object holds it or the lock cannot be
        made. Never waits. */
    bool acquire();

    /** The build's single-instance GUID, 38 characters in braces. */
    static const char* buildGuid();

    /** The lock file used for a name: in $XDG_RUNTIME_DIR when that is an
        absolute path, else in /tmp with the user id in the name. */
    static std::string lockFilePath(const std::string& name);

private:
    std::string name;
    int fd = -1;
};

} // namespace sonaro
