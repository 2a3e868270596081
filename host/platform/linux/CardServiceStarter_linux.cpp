#include "platform/CardServiceStarter.h"

#include "platform/ProgramFolder.h"

#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace sonaro
{
namespace
{
// Runs a program and waits for it; its exit code, or -1 when it could not run.
int runAndWait(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (auto& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Starts program in a session of its own whose parent is not this process (a
// double fork): it outlives the program and never becomes its zombie. True when
// the first child could be made; whether the program runs shows in its devices.
bool startDetached(const std::string& program)
{
    std::string path = program;
    char* argv[] = {path.data(), nullptr};
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0)
    {
        // Only calls that are safe after fork in a threaded program, up to exec.
        ::setsid();
        if (::fork() != 0)
            ::_exit(0);
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0)
        {
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
        ::close_range(3, ~0U, 0); // the program's X connection, sockets and files stay ours
        ::execve(argv[0], argv, environ);
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool waitFor(const std::function<bool()>& devicesThere, int waitMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;)
    {
        if (devicesThere())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

class LinuxCardServiceStarter final : public CardServiceStarter
{
public:
    explicit LinuxCardServiceStarter(Options o) : options(std::move(o)) {}

    bool start(const std::function<bool()>& devicesThere) override
    {
        if (devicesThere())
            return true;
        // The user's service manager: its unit starts the service as the login
        // session would (and "systemctl --user enable" makes that happen at login).
        if (!options.unit.empty() && runAndWait({"systemctl", "--user", "start", options.unit}) == 0)
            return waitFor(devicesThere, options.waitMs);
        if (options.program.empty() || ::access(options.program.c_str(), X_OK) != 0)
            return false;
        return startDetached(options.program) && waitFor(devicesThere, options.waitMs);
    }

private:
    Options options;
};
} // namespace

std::unique_ptr<CardServiceStarter> CardServiceStarter::create(Options options)
{
    return std::make_unique<LinuxCardServiceStarter>(std::move(options));
}

CardServiceStarter::Options CardServiceStarter::forThisProgram()
{
    return {"sonaro-snvad.service", ProgramFolder::installPath() + "/snvad_srv", 10000};
}

std::string CardServiceStarter::failedText()
{
    return "无法启动Sonaro虚拟设备服务(snvad_srv), 音效引擎无法打开。"
           "请确认声音服务(PulseAudio或PipeWire)正在运行, 或在终端中运行 systemctl --user start sonaro-snvad 后再试。";
}

} // namespace sonaro
