/*
 * Serves one connection at a time on a thread the constructor starts: serve() accepts a client,
 * reads its request, records it under the lock and sends what the responder returns. The client
 * socket is destroyed at the end of each round, which closes the connection. The destructor ends
 * the loop by raising the flag, closing the listener and joining the thread.
 */
#include "cloud/testing/LocalHttpServer.h"

#include <cerrno>
#include <csignal>
#include <memory>

namespace sonaro::testing
{

LocalHttpServer::LocalHttpServer(Responder r) : responder(std::move(r))
{
    // A client that gives up on a long answer closes its end while the answer
    // is still being sent: that must be a failed send, not the end of the test.
    std::signal(SIGPIPE, SIG_IGN);
    if (listener.createListener(0, "127.0.0.1"))
        boundPort = listener.getBoundPort();
    // Started last, because serve() uses the listener at once.
    thread = std::thread([this] { serve(); });
}

LocalHttpServer::~LocalHttpServer()
{
    // Raised before the close, so that serve() finds it set when its wait for a connection ends.
    stopping = true;
    listener.close(); // also wakes the accepting thread
    thread.join();
}

juce::String LocalHttpServer::address() const
{
    return "http://127.0.0.1:" + juce::String(boundPort);
}

std::vector<std::string> LocalHttpServer::requests() const
{
    std::lock_guard<std::mutex> guard(lock);
    return recorded;
}

std::string LocalHttpServer::answer(int status, const std::string& body,
                                    const std::string& extraHeaders)
{
    // extraHeaders goes in as it stands, so each header in it must end with its own line break;
    // the empty line after it ends the head.
    return "HTTP/1.1 " + std::to_string(status) +
           " X\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n" +
           extraHeaders + "\r\n" + body;
}

std::string LocalHttpServer::readRequest(juce::StreamingSocket& client)
{
    std::string request;
    std::size_t bodyStart = std::string::npos;
    std::size_t wanted = 0;
    char buffer[4096];
    // The target is known only once the head is complete: a blank line found at offset 100 with a
    // Content-Length of 20 gives bodyStart 104, and reading stops at 124 bytes.
    while (bodyStart == std::string::npos || request.size() < bodyStart + wanted)
    {
        if (client.waitUntilReady(true, 5000) != 1)
            break;
        // Takes what has arrived; waiting for a full buffer would hold up a request shorter than
        // 4096 bytes.
        const int n = client.read(buffer, sizeof buffer, false);
        if (n <= 0)
            break;
        request.append(buffer, std::size_t(n));
        if (bodyStart == std::string::npos)
        {
            // Searches all the bytes so far, since the blank line may be split between two reads.
            if (const auto end = request.find("\r\n\r\n"); end != std::string::npos)
            {
                bodyStart = end + 4;
                const auto head = juce::String(request.substr(0, end));
                for (const auto& line : juce::StringArray::fromLines(head))
                    if (line.startsWithIgnoreCase("Content-Length:"))
                        wanted = std::size_t(line.fromFirstOccurrenceOf(":", false, false)
                                                 .trim()
                                                 .getLargeIntValue());
            }
        }
    }
    return request;
}

void LocalHttpServer::serve()
{
    for (int n = 0; !stopping; ++n)
    {
        std::unique_ptr<juce::StreamingSocket> client(listener.waitForNextConnection());
        if (client == nullptr || stopping)
            return;
        const std::string request = readRequest(*client);
        {
            // Recorded before the reply is sent, so a client that has its answer also finds its
            // request in requests().
            std::lock_guard<std::mutex> guard(lock);
            recorded.push_back(request);
        }
        const std::string reply = responder(request, n);
        // One send may take only part of a large answer, or none while the
        // client's window is full.
        for (std::size_t sent = 0; sent < reply.size();)
        {
            const int written = client->write(reply.data() + sent, int(reply.size() - sent));
            if (written > 0)
                sent += std::size_t(written);
            else if ((errno != EAGAIN && errno != EWOULDBLOCK) ||
                     client->waitUntilReady(false, 2000) != 1)
                break; // the client has gone
        }
    }
}

} // namespace sonaro::testing
