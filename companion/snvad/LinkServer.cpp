/*
 * Exchanges audio with one client at a time over a Unix packet socket. bind() claims the socket
 * path, start() runs the loop on a thread, and stop() wakes the loop through a pipe, joins it and
 * removes the socket. In the loop, run() receives a packet and serve() turns it into a reply; a
 * reply length of 0 drops the client. Commands 1 and 3 take audio from two queues, while command 2
 * hands the client's samples to the microphone callback on the loop's thread.
 */
#include "LinkServer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace snvad
{
namespace
{
// A request is the control code, the buffer and a byte count. The buffer's first word holds the
// command, and a reply starts with its count, so 4 bytes less remain for audio.
constexpr std::size_t requestBytes = 4 + LinkServer::bufferBytes + 4;
constexpr std::size_t audioRoom = LinkServer::bufferBytes - 4;

std::string folderOf(const std::string& path)
{
    return path.substr(0, path.rfind('/'));
}

bool fillAddress(sockaddr_un& address, const std::string& path)
{
    address = {};
    address.sun_family = AF_UNIX;
    // An equal length is refused too, as the terminating zero needs a byte.
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

std::int32_t wordAt(const std::uint8_t* bytes)
{
    std::int32_t w;
    std::memcpy(&w, bytes, 4);
    return w;
}
} // namespace

// stop() works out this path again to remove the socket, so XDG_RUNTIME_DIR must not change in
// between.
std::string LinkServer::socketPath()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = runtime != nullptr && *runtime != '\0'
                                   ? std::string(runtime)
                                   : "/tmp/sonaro-" + std::to_string(unsigned(getuid()));
    return folder + "/snvad_srv/wave";
}

LinkServer::LinkServer(SampleQueue& m, SampleQueue& l, std::function<void(const void*, std::size_t)> mic,
                       std::uint32_t maskWord)
    : music(m), listenOnly(l), toMicrophone(std::move(mic)), mask(maskWord), audio(bufferBytes)
{
}

LinkServer::~LinkServer()
{
    stop();
}

LinkServer::Bound LinkServer::bind()
{
    const std::string path = socketPath();
    sockaddr_un address;
    if (!fillAddress(address, path))
        return Bound::failed;
    // The results of mkdir are ignored: the folders may exist already, and if one is still
    // missing, ::bind fails.
    const std::string base = folderOf(folderOf(path));
    ::mkdir(base.c_str(), 0700);
    ::mkdir(folderOf(path).c_str(), 0700);

    listener = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return Bound::failed;
    const int size = int(requestBytes) * 4;
    ::setsockopt(listener, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    ::setsockopt(listener, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    {
        if (errno != EADDRINUSE)
            return Bound::failed;
        // Someone's socket is there: a running service answers, a dead one's
        // does not and is replaced.
        const int probe = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        const bool answers = ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(probe);
        if (answers)
        {
            ::close(listener);
            // stop() unlinks the path while listener is valid; -1 keeps it from removing the
            // running service's socket.
            listener = -1;
            return Bound::anotherRuns;
        }
        ::unlink(path.c_str());
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            return Bound::failed;
    }
    if (::listen(listener, 4) != 0 || ::pipe2(wakeUp, O_CLOEXEC) != 0)
        return Bound::failed;
    return Bound::ours;
}

void LinkServer::start()
{
    thread = std::thread([this] { run(); });
}

void LinkServer::stop()
{
    // The loop waits in poll() without a time limit, and this byte wakes it. The descriptors are
    // closed only after the join, as the loop uses them until then.
    if (wakeUp[1] >= 0)
        (void)!::write(wakeUp[1], "x", 1);
    if (thread.joinable())
        thread.join();
    if (listener >= 0)
    {
        ::close(listener);
        listener = -1;
        const std::string path = socketPath();
        ::unlink(path.c_str());
        ::rmdir(folderOf(path).c_str());
    }
    for (int& fd : wakeUp)
        if (fd >= 0)
            ::close(std::exchange(fd, -1));
}

std::size_t LinkServer::serve(const std::uint8_t* request, std::size_t length, std::uint8_t* reply)
{
    if (length != requestBytes || std::uint32_t(wordAt(request)) != controlCode)
        return 0;
    const std::uint8_t* buffer = request + 4;
    const std::int32_t command = wordAt(buffer);
    std::int32_t count = 0;
    if (command == 1 || command == 3)
    {
        count = std::int32_t((command == 1 ? music : listenOnly).take(reply + 4, audioRoom));
    }
    else if (command == 2)
    {
        const std::int32_t sent = wordAt(request + 4 + bufferBytes);
        if (sent > 0 && std::size_t(sent) <= audioRoom)
        {
            // Only whole words are unmasked and only whole pairs passed on: sent = 20 gives 5
            // words, and 5 / 2 * 8 = 16 bytes reach the callback.
            const std::size_t words = std::size_t(sent) / 4;
            std::memcpy(audio.data(), buffer + 4, words * 4);
            auto* samples = reinterpret_cast<std::uint32_t*>(audio.data());
            for (std::size_t i = 0; i < words; ++i)
                samples[i] ^= mask;
            toMicrophone(audio.data(), words / 2 * 8);
        }
    }
    std::memcpy(reply, &count, 4);
    return 4 + std::size_t(count);
}

void LinkServer::run()
{
    std::vector<std::uint8_t> request(requestBytes + 1), reply(bufferBytes);
    int client = -1;
    for (;;)
    {
        // While a client is connected the listener is not watched; others wait in its backlog.
        pollfd watched[2] = {{wakeUp[0], POLLIN, 0}, {client >= 0 ? client : listener, POLLIN, 0}};
        // After EINTR both revents still hold their initial 0, so the loop simply polls again.
        if (::poll(watched, 2, -1) < 0 && errno != EINTR)
            break;
        if (watched[0].revents != 0)
            break;
        if (watched[1].revents == 0)
            continue;
        if (client < 0)
        {
            client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            continue;
        }
        // MSG_TRUNC makes recv() return the packet's full length even when it exceeds the buffer,
        // so serve() refuses an oversized packet by its length.
        const ssize_t got = ::recv(client, request.data(), request.size(), MSG_TRUNC);
        const std::size_t answer = got > 0 ? serve(request.data(), std::size_t(got), reply.data()) : 0;
        if (answer == 0 || ::send(client, reply.data(), answer, MSG_NOSIGNAL) != ssize_t(answer))
        {
            ::close(client); // gone, or spoke another protocol
            client = -1;
        }
    }
    if (client >= 0)
        ::close(client);
}

} // namespace snvad
