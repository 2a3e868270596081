/*
 * Starts a bridge program with an anonymous shared memory block and one end of a socket pair, and
 * later ends and reaps it. The host constructs the block before the child exists; the child only
 * maps it. Every failure path in start() gives back what was acquired so far, by hand at first and
 * through the destructor once the BridgeProcess owns the mapping and the host's socket.
 */
#include "rack/bridge/BridgeProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <new>

extern char** environ;

namespace sonaro::bridge
{

std::unique_ptr<BridgeProcess> BridgeProcess::start(const juce::File& program, const juce::String& pluginFile,
                                                    juce::String& error)
{
    if (!program.existsAsFile())
    {
        error = "the plug-in bridge " + program.getFullPathName() + " is missing";
        return nullptr;
    }
    // Close-on-exec keeps this descriptor out of other programs the host starts.
    const int memory = ::memfd_create("sonaro-plugin-bridge", MFD_CLOEXEC);
    if (memory < 0 || ::ftruncate(memory, sizeof(SharedBlock)) != 0)
    {
        error = juce::String("shared memory: ") + juce::String(std::strerror(errno));
        if (memory >= 0)
            ::close(memory);
        return nullptr;
    }
    void* mapped = ::mmap(nullptr, sizeof(SharedBlock), PROT_READ | PROT_WRITE, MAP_SHARED, memory, 0);
    int sockets[2] = {-1, -1};
    if (mapped == MAP_FAILED || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0)
    {
        error = juce::String("shared memory or socket: ") + juce::String(std::strerror(errno));
        if (mapped != MAP_FAILED)
            ::munmap(mapped, sizeof(SharedBlock));
        ::close(memory);
        return nullptr;
    }

    std::unique_ptr<BridgeProcess> process(new BridgeProcess());
    process->shared = new (mapped) SharedBlock();
    process->hostSocket = sockets[0];

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made by dup2 do not inherit close-on-exec, so descriptors 3 and 4 stay open in
    // the new program while the originals close.
    posix_spawn_file_actions_adddup2(&actions, memory, blockDescriptor);
    posix_spawn_file_actions_adddup2(&actions, sockets[1], socketDescriptor);
    const auto path = program.getFullPathName().toStdString();
    const auto file = pluginFile.toStdString();
    char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>(file.c_str()), nullptr};
    const int failed = ::posix_spawn(&process->pid, path.c_str(), &actions, nullptr, argv, environ);
    // The host then drops its copies of the child's descriptors. If it kept the child's socket end
    // open, its own end would not see the stream finish when the child dies.
    posix_spawn_file_actions_destroy(&actions);
    ::close(memory);
    ::close(sockets[1]);
    // posix_spawn returns the error number itself, so errno is not consulted here.
    if (failed != 0)
    {
        error = "the plug-in bridge did not start: " + juce::String(std::strerror(failed));
        // A pid of -1 makes the destructor skip the kill and the wait.
        process->pid = -1;
        return nullptr;
    }
    return process;
}

BridgeProcess::~BridgeProcess()
{
    if (pid > 0)
    {
        kill();
        waitForEnd();
    }
    if (hostSocket >= 0)
        ::close(hostSocket);
    if (shared != nullptr)
        ::munmap(shared, sizeof(SharedBlock));
}

// Takes no lock, so it can end the child while another thread is blocked in waitForEnd() holding
// reapLock.
void BridgeProcess::kill()
{
    if (pid > 0)
        ::kill(pid, SIGKILL);
}

juce::String BridgeProcess::waitForEnd()
{
    // A child can be reaped only once, so a second caller waits here and then gets the stored
    // text.
    const std::lock_guard<std::mutex> lock(reapLock);
    if (reaped || pid <= 0)
        return howItEnded;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {
    }
    reaped = true;
    if (WIFSIGNALED(status))
        howItEnded = "signal " + juce::String(WTERMSIG(status)) + " (" + juce::String(::strsignal(WTERMSIG(status))) + ")";
    else
        howItEnded = "exit code " + juce::String(WEXITSTATUS(status));
    return howItEnded;
}

SharedBlock* BridgeProcess::mapInBridge(int fd)
{
    // The mapping stays valid after its descriptor is closed.
    void* mapped = ::mmap(nullptr, sizeof(SharedBlock), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    return mapped == MAP_FAILED ? nullptr : static_cast<SharedBlock*>(mapped);
}

} // namespace sonaro::bridge
