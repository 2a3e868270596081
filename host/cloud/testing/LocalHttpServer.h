#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sonaro::testing
{

/** A tiny HTTP server on 127.0.0.1 and an ephemeral port, for tests of the
    request code: it records every request byte for byte and answers each with
    the raw bytes a responder gives (status line, headers, body), then closes
    the connection. Requests are read up to the blank line and as many body
    bytes as Content-Length says. */
class LocalHttpServer
{
public:
    /** Raw answer for the n-th request (counting from 0) of this server. */
    using Responder = std::function<std::string(const std::string& request, int n)>;

    explicit LocalHttpServer(Responder responder);
    ~LocalHttpServer();

    int port() const { return boundPort; }
    /** "http://127.0.0.1:<port>" */
    juce::String address() const;

    /** Every request so far, in order. */
    std::vector<std::string> requests() const;

    /** An answer of that status with the given headers and body (Content-Length added). */
    static std::string answer(int status, const std::string& body,
                              const std::string& extraHeaders = {});

private:
    void serve();
    std::string readRequest(juce::StreamingSocket& client);

    Responder responder;
    juce::StreamingSocket listener;
    int boundPort = 0;
    std::atomic<bool> stopping{false};
    mutable std::mutex lock;
    std::vector<std::string> recorded; ///< guarded by lock
    std::thread thread;
};

} // namespace sonaro::testing
