#include "platform/PlayerProcess.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace sonaro
{
namespace
{
/** How long a player gets to end after SIGTERM before it is killed. mpg123 ends
    within a millisecond or two; the limit only bounds a player that hangs. */
constexpr auto terminateGrace = std::chrono::milliseconds(200);

bool isExecutableFile(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

void closeIfOpen(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

/** waitpid() without blocking, retried on EINTR. True when pid is collected or
    is no child of ours any more. */
bool reapNow(pid_t pid)
{
    for (;;)
    {
        const pid_t r = ::waitpid(pid, nullptr, WNOHANG);
        if (r == pid)
            return true;
        if (r == 0)
            return false;
        if (errno != EINTR)
            return true; // ECHILD: someone else collected it
    }
}

} // namespace

PlayerProcess::~PlayerProcess()
{
    terminate();
}

bool PlayerProcess::start(const std::string& program, const std::vector<std::string>& arguments)
{
    terminate();
    if (program.empty())
        return false;

    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return false;
    if (::pipe2(err, O_CLOEXEC) != 0)
    {
        ::close(out[0]);
        ::close(out[1]);
        return false;
    }

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The player needs no input; it must not read our terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    // Descriptors other code opened without O_CLOEXEC stay ours as well.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

    // A group of its own, so that terminate() also reaches programs a player
    // script starts. The signal mask and dispositions are the defaults, whatever
    // the thread that starts it has blocked.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                              POSIX_SPAWN_SETSIGDEF);

    pid_t child = 0;
    const int failed =
        ::posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);

    ::close(out[1]);
    ::close(err[1]);
    if (failed != 0)
    {
        ::close(out[0]);
        ::close(err[0]);
        return false;
    }
    pid = child;
    outputPipe = out[0];
    errorPipe = err[0];
    return true;
}

void PlayerProcess::terminate()
{
    if (pid <= 0)
        return;
    if (reapNow(pid))
    {
        collect();
        return;
    }
    // Still running (not yet collected), so its group id is still its own.
    ::kill(-pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + terminateGrace;
    auto pause = std::chrono::microseconds(50);
    while (!reapNow(pid))
    {
        if (std::chrono::steady_clock::now() >= deadline)
        {
            ::kill(-pid, SIGKILL);
            while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR)
            {
            }
            break;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(5000));
    }
    collect();
}

bool PlayerProcess::isRunning()
{
    if (pid <= 0)
        return false;
    if (!reapNow(pid))
        return true;
    collect();
    return false;
}

void PlayerProcess::collect()
{
    pid = 0;
    closeIfOpen(outputPipe);
    closeIfOpen(errorPipe);
}

std::string PlayerProcess::findPlayer(const std::string& programFolder)
{
    if (!programFolder.empty())
    {
        const std::string crown = programFolder + "/crown";
        if (isExecutableFile(crown))
            return crown;
    }
    const char* path = std::getenv("PATH");
    if (!path)
        return {};
    std::string_view rest(path);
    for (;;)
    {
        const auto colon = rest.find(':');
        std::string folder(rest.substr(0, colon));
        // An empty entry means the working directory; only absolute folders count,
        // so the player never depends on where the program was started from.
        if (!folder.empty() && folder[0] == '/')
        {
            const std::string candidate = folder + "/mpg123";
            if (isExecutableFile(candidate))
                return candidate;
        }
        if (colon == std::string_view::npos)
            break;
        rest.remove_prefix(colon + 1);
    }
    return {};
}

} // namespace sonaro
