/*
 * Frames messages on a stream socket as three 32-bit words in native byte order (op, id, payload
 * size) followed by the payload bytes. Both directions loop over partial transfers, so a message
 * is moved whole or the call fails. Nothing here locks: two threads writing to one socket at once
 * could interleave their frames.
 */
#include "rack/bridge/BridgeChannel.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sonaro::bridge
{

namespace
{
bool sendAll(int socket, const void* data, size_t size)
{
    auto* bytes = static_cast<const char*>(data);
    while (size > 0)
    {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; without it SIGPIPE
        // would by default end the process.
        const auto sent = ::send(socket, bytes, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

bool receiveAll(int socket, void* data, size_t size)
{
    auto* bytes = static_cast<char*>(data);
    while (size > 0)
    {
        const auto got = ::recv(socket, bytes, size, 0);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the peer closed its end, even if that happens halfway through a message.
        if (got <= 0)
            return false;
        bytes += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}
} // namespace

bool writeMessage(int socket, const Message& message)
{
    const std::uint32_t header[3] = {static_cast<std::uint32_t>(message.op), message.id,
                                     static_cast<std::uint32_t>(message.payload.getSize())};
    return sendAll(socket, header, sizeof(header))
           && (message.payload.isEmpty() || sendAll(socket, message.payload.getData(), message.payload.getSize()));
}

bool readMessage(int socket, Message& message)
{
    std::uint32_t header[3];
    // The size is checked before setSize so that a corrupt header cannot ask for gigabytes.
    if (!receiveAll(socket, header, sizeof(header)) || header[2] > maxPayloadBytes)
        return false;
    message.op = static_cast<Op>(header[0]);
    message.id = header[1];
    message.payload.setSize(header[2]);
    return header[2] == 0 || receiveAll(socket, message.payload.getData(), header[2]);
}

bool waitReadable(int socket, int timeoutMs)
{
    pollfd entry{socket, POLLIN, 0};
    const int ready = ::poll(&entry, 1, timeoutMs);
    return ready > 0;
}

} // namespace sonaro::bridge
