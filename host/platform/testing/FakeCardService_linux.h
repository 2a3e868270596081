/*
 * Plays the service end of the card link for tests, on a Unix socket in a temporary folder. The
 * constructor sets up the folder, the environment variable and the listening socket before it
 * starts the thread, so a client can connect as soon as the object exists. The thread serves one
 * connection at a time, passing each received message to the answer callback and sending back what
 * that returns.
 */
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace sonaro::testing
{

/** A service folder "snvad_srv" with a socket "wave" in a runtime folder of
    its own; each accepted connection's requests are answered by answer (an
    empty answer hangs up). */
class FakeService
{
public:
    using Answer = std::function<std::vector<std::uint8_t>(const std::vector<std::uint8_t>& request)>;

    explicit FakeService(Answer a) : answer(std::move(a))
    {
        // The process id keeps test processes that run side by side apart; within one process only
        // one service can exist at a time, as a second would bind the same path.
        root = std::filesystem::temp_directory_path() / ("sonaro-link-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "snvad_srv");
        ::setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
        // SOCK_SEQPACKET keeps message boundaries, so one recv yields one whole request.
        listener = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const std::string path = (root / "snvad_srv" / "wave").string();
        std::strcpy(address.sun_path, path.c_str());
        const int size = 1 << 20;
        ::setsockopt(listener, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
        EXPECT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::listen(listener, 4);
        // Started last, because serve() uses the listener and the answer at once.
        thread = std::thread([this] { serve(); });
    }

    // Shutting the listener down wakes a blocked accept, which ends serve(). A connection still
    // open is not woken, so clients must have hung up before this runs or join() keeps waiting.
    ~FakeService()
    {
        ::shutdown(listener, SHUT_RDWR);
        ::close(listener);
        thread.join();
        std::filesystem::remove_all(root);
    }

    // Counts accepted connections; atomic because the service thread writes it while the test
    // reads it.
    std::atomic<int> connections {0};

private:
    void serve()
    {
        for (;;)
        {
            const int client = ::accept(listener, nullptr, nullptr);
            if (client < 0)
                return;
            ++connections;
            std::vector<std::uint8_t> request(0x16000 + 16);
            for (;;)
            {
                const ssize_t got = ::recv(client, request.data(), request.size(), 0);
                if (got <= 0)
                    break;
                // Runs on the service thread, with a copy cut to the bytes that arrived.
                const auto reply = answer({request.begin(), request.begin() + got});
                if (reply.empty() || ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL) < 0)
                    break;
            }
            ::close(client);
        }
    }

    std::filesystem::path root;
    Answer answer;
    int listener = -1;
    std::thread thread;
};

} // namespace sonaro::testing
