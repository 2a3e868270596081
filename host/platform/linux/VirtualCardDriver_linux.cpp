#include "platform/VirtualCardDriver.h"

#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace sonaro
{
namespace
{
/** The service's socket: the runtime folder, the service's folder
    "snvad_srv", its interface "wave". */
std::string servicePath()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string folder = runtime != nullptr && *runtime != '\0'
                             ? std::string(runtime)
                             : "/tmp/sonaro-" + std::to_string(unsigned(getuid()));
    return folder + "/snvad_srv/wave";
}

/** One call is one datagram each way. The request: the control code, the
    request buffer and word 0 of the reply buffer (the one part of the reply
    buffer the card reads: the byte count of command 2). The reply: word 0 of
    the reply buffer and the audio it counts, at least 4 and at most
    bufferBytes bytes; the rest of the reply buffer is left as it was. A peer
    that stalls for longer than the timeout fails the call (and the handle
    closes), so the link thread never hangs on it.

    Threads: control runs on the link thread only; open and close on the
    engine thread while the link thread is stopped (the interface's rule: a
    descriptor closed under a call in flight could be reused by another file
    before the call reaches it). isOpen may be asked from any thread. The
    descriptor is handed over by exchange, so each number this object opened
    is closed exactly once, by whoever takes it, and never again after. */
class SocketDriver final : public VirtualCardDriver
{
public:
    ~SocketDriver() override { close(); }

    bool open() override
    {
        close();
        const bool connected = connectSocket();
        opened.store(connected, std::memory_order_release);
        return connected;
    }

    void close() override
    {
        opened.store(false, std::memory_order_release);
        closeSocket();
    }

    bool isOpen() const override { return opened.load(std::memory_order_acquire); }

    bool control(std::span<const std::byte> request, std::span<std::byte> reply) override
    {
        if (!isOpen() || request.size() != bufferBytes || reply.size() != bufferBytes)
            return false;
        if (handle.load(std::memory_order_acquire) < 0)
        {
            // The connection was dropped after a failed call: try again, at
            // most twice a second, so that a service that was slow once, or
            // restarted, is found again without the engine reopening.
            const auto now = std::chrono::steady_clock::now();
            if (now - lastAttempt < std::chrono::milliseconds(500))
                return false;
            lastAttempt = now;
            if (!connectSocket())
                return false;
        }
        return exchange(request, reply);
    }

private:
    bool connectSocket()
    {
        const std::string path = servicePath();
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

        const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        const int size = int(bufferBytes) * 4;
        ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
        const timeval timeout {0, 200 * 1000};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        {
            ::close(fd);
            return false;
        }
        // A descriptor left by a call that failed meanwhile is closed, not lost.
        if (const int previous = handle.exchange(fd, std::memory_order_acq_rel); previous >= 0)
            ::close(previous);
        return true;
    }

    void closeSocket()
    {
        if (const int fd = handle.exchange(-1, std::memory_order_acq_rel); fd >= 0)
            ::close(fd);
    }

    bool exchange(std::span<const std::byte> request, std::span<std::byte> reply)
    {
        const std::uint32_t code = controlCode;
        iovec parts[3] = {{const_cast<std::uint32_t*>(&code), sizeof code},
                          {const_cast<std::byte*>(request.data()), request.size()},
                          {reply.data(), sizeof(std::uint32_t)}};
        const int fd = handle.load(std::memory_order_acquire);
        if (fd < 0)
            return false;
        msghdr message {};
        message.msg_iov = parts;
        message.msg_iovlen = 3;
        const auto sent = ssize_t(sizeof code + request.size() + sizeof(std::uint32_t));
        if (::sendmsg(fd, &message, MSG_NOSIGNAL) != sent)
            return fail(fd);
        // MSG_TRUNC answers the datagram's real length, so an oversized one
        // shows instead of being cut silently.
        const ssize_t got = ::recv(fd, reply.data(), reply.size(), MSG_TRUNC);
        if (got < ssize_t(sizeof(std::uint32_t)) || got > ssize_t(reply.size()))
            return fail(fd);
        std::int32_t count = 0;
        std::memcpy(&count, reply.data(), sizeof count);
        if (count > 0 && count > got - ssize_t(sizeof count))
            return fail(fd); // counts audio it did not send
        return true;
    }

    bool fail(int fd)
    {
        // A peer that went away, stalled or answered in another shape: this
        // connection is of no more use (a late reply would pair with the next
        // request); control connects again later. Only the descriptor this call
        // used is closed, and only while it is still this object's: once taken
        // by close() its number may already name another file.
        int expected = fd;
        if (handle.compare_exchange_strong(expected, -1, std::memory_order_acq_rel))
            ::close(fd);
        lastAttempt = std::chrono::steady_clock::now();
        return false;
    }

    std::atomic<bool> opened {false}; // open() succeeded and close() was not called since
    std::atomic<int> handle {-1};     // the connection, -1 after a failed call or close
    std::chrono::steady_clock::time_point lastAttempt;
};
} // namespace

std::unique_ptr<VirtualCardDriver> VirtualCardDriver::create()
{
    return std::make_unique<SocketDriver>();
}

} // namespace sonaro
