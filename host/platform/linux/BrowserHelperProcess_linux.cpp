/*
 * Runs a helper program as a child process and exchanges text lines with it over a Unix socket
 * pair. start spawns the child and a reader thread, which cuts the incoming bytes into lines and
 * hands their decoded fields to the caller's handler; send writes lines the other way. stop ends
 * the channel, joins the reader, closes the descriptor and then waits for the child, so the order
 * of its steps matters.
 */
#include "platform/BrowserHelperProcess.h"

#include "common/BridgeLine.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <mutex>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace sonaro
{
namespace
{
// The helper's end of the channel, as the helper sees it.
constexpr int helperChannelFd = 3;
// A line longer than this ends the channel: no line of the helper's is that long.
constexpr std::size_t maxLine = 1 << 20;
} // namespace

struct BrowserHelperProcess::State
{
    mutable std::mutex lock; // guards fd (for writers) and pid
    int fd = -1;
    pid_t pid = 0;
    bool running = false;
    std::thread reader;
};

BrowserHelperProcess::BrowserHelperProcess() : state(std::make_unique<State>()) {}

BrowserHelperProcess::~BrowserHelperProcess()
{
    stop();
}

bool BrowserHelperProcess::start(const std::string& program, const std::vector<std::string>& args,
                                 LineHandler onLine, std::function<void()> onClosed)
{
    int sockets[2];
    // Close-on-exec keeps both ends out of other programs this process starts. The copy made by
    // dup2 in the child lacks that flag, so it survives the exec.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0)
        return false;

    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    words.push_back("--channel-fd");
    words.push_back(std::to_string(helperChannelFd));
    // These pointers go into the strings of words, which must stay unchanged until the spawn is
    // done.
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, sockets[1], helperChannelFd);
    // File actions run in the order they were added: the channel is already at 3 when 4 and up are
    // closed.
    posix_spawn_file_actions_addclosefrom_np(&actions, helperChannelFd + 1);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    // Our copy of the helper's end is closed next, whether or not the spawn worked. While it
    // stayed open, read would not report the end when the helper exits.
    posix_spawn_file_actions_destroy(&actions);
    ::close(sockets[1]);
    if (spawned != 0)
    {
        ::close(sockets[0]);
        return false;
    }

    {
        const std::lock_guard<std::mutex> guard(state->lock);
        state->fd = sockets[0];
        state->pid = pid;
        state->running = true;
    }
    const int readFd = sockets[0];
    // Both handlers run on this thread. The previous reader must have been joined by stop, since
    // assigning over a joinable thread ends the program.
    state->reader = std::thread([this, readFd, onLine = std::move(onLine),
                                 onClosed = std::move(onClosed)] {
        pthread_setname_np(pthread_self(), "browser-helper");
        std::string pending;
        char buffer[4096];
        for (;;)
        {
            const auto n = ::read(readFd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            // Zero means the channel ended, through the helper's exit or the shutdown in stop;
            // other read errors end the loop too.
            if (n <= 0)
                break;
            pending.append(buffer, std::size_t(n));
            std::size_t begin = 0;
            // One read may bring several lines or part of one. With "ab\ncd\nef" pending, "ab" and
            // "cd" are decoded, begin ends at 6 and "ef" waits for the next read.
            for (auto end = pending.find('\n'); end != std::string::npos;
                 end = pending.find('\n', begin))
            {
                const auto fields = Tessera::Platform::decodeBridgeLine(
                    std::string_view(pending).substr(begin, end - begin), maxLine);
                begin = end + 1;
                // A line that does not decode is skipped and the channel goes on.
                if (fields && onLine)
                    onLine(*fields);
            }
            pending.erase(0, begin);
            if (pending.size() > maxLine)
                break;
        }
        {
            const std::lock_guard<std::mutex> guard(state->lock);
            // Cleared before onClosed, so that handler already sees isRunning as false. It is
            // called outside the lock, which isRunning and send take themselves.
            state->running = false;
        }
        if (onClosed)
            onClosed();
    });
    return true;
}

void BrowserHelperProcess::send(const std::vector<std::string>& fields)
{
    const auto line = Tessera::Platform::encodeBridgeLine(fields);
    // Held for the whole line, so lines sent by several threads cannot mix.
    const std::lock_guard<std::mutex> guard(state->lock);
    if (state->fd < 0 || !state->running)
        return;
    std::size_t done = 0;
    while (done < line.size())
    {
        // The socket may take only part of the line, hence the loop. MSG_NOSIGNAL turns a vanished
        // helper into an error instead of a SIGPIPE.
        const auto n = ::send(state->fd, line.data() + done, line.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += std::size_t(n);
    }
}

bool BrowserHelperProcess::isRunning() const
{
    const std::lock_guard<std::mutex> guard(state->lock);
    return state->running;
}

int BrowserHelperProcess::processId() const
{
    const std::lock_guard<std::mutex> guard(state->lock);
    return int(state->pid);
}

// Must not be called from the handlers, as the reader cannot join itself. A second call finds no
// descriptor, thread or process left and returns.
void BrowserHelperProcess::stop(int timeoutMs)
{
    pid_t pid = 0;
    {
        const std::lock_guard<std::mutex> guard(state->lock);
        // The helper sees its channel end and quits; our reader sees the end too.
        if (state->fd >= 0)
            ::shutdown(state->fd, SHUT_RDWR);
        pid = state->pid;
        state->pid = 0;
    }
    if (state->reader.joinable())
        state->reader.join();
    {
        // Closed only after the join: the reader uses the descriptor without the lock, and a
        // closed number could be reused under it.
        const std::lock_guard<std::mutex> guard(state->lock);
        if (state->fd >= 0)
            ::close(state->fd);
        state->fd = -1;
    }
    if (pid <= 0)
        return;
    // The timeout starts once the reader has ended, and covers only the wait for the child's exit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;)
    {
        const pid_t r = ::waitpid(pid, nullptr, WNOHANG);
        if (r == pid || (r < 0 && errno != EINTR))
            return;
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    // SIGKILL alone would leave a zombie; this wait collects it.
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
}

} // namespace sonaro
