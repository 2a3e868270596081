#pragma once

#include "SampleQueue.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace snvad
{

/** The card's link interface: a Unix socket "wave" in the service's folder
    "snvad_srv" of the user's runtime folder. Each request datagram is the
    control code 0x22200B, the 0x16000-byte request buffer (word 0 the
    command) and word 0 of the reply buffer; each reply datagram is word 0 of
    the reply buffer and the audio it counts.

    Command 1 answers the music played into the main endpoint since the last
    request, command 3 the listen-only endpoint's, command 2 takes audio for
    the virtual microphone (its words masked). A request of another shape
    ends that client's connection. One thread accepts and serves clients, one
    at a time. */
class LinkServer
{
public:
    static constexpr std::size_t bufferBytes = 0x16000;
    static constexpr std::uint32_t controlCode = 0x22200B;

    /** The socket's path: $XDG_RUNTIME_DIR (else /tmp/sonaro-<uid>) +
        "/snvad_srv/wave". */
    static std::string socketPath();

    /** toMicrophone gets the unmasked audio of each command 2. */
    LinkServer(SampleQueue& music, SampleQueue& listenOnly,
               std::function<void(const void*, std::size_t)> toMicrophone, std::uint32_t mask);
    ~LinkServer();

    enum class Bound
    {
        ours,
        anotherRuns,
        failed
    };
    /** Binds the socket; anotherRuns when a running service answers on it
        (a stale socket of a service that died is replaced). */
    Bound bind();
    void start();
    /** Stops serving and removes the socket and its folder. */
    void stop();

    /** Answers one request into reply; the reply's length, 0 for a request
        of the wrong shape. */
    std::size_t serve(const std::uint8_t* request, std::size_t length, std::uint8_t* reply);

private:
    void run();

    SampleQueue& music;
    SampleQueue& listenOnly;
    const std::function<void(const void*, std::size_t)> toMicrophone;
    const std::uint32_t mask;
    int listener = -1;
    int wakeUp[2] = {-1, -1};
    std::thread thread;
    std::vector<std::uint8_t> audio;
};

} // namespace snvad
