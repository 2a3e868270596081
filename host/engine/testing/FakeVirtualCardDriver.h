#pragma once

#include "platform/VirtualCardDriver.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <utility>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

namespace sonaro
{

/** A virtual card's driver in memory: answers commands 1 and 3 with the
    replies queued for them (a reply is word 0, the count, then the audio
    words; none queued answers a count of 0) and records every request.

    Its connection is as thread-safe as the real backend's and no more: open
    and close change a plain field that control reads, so a close while the
    link thread is in a call is a data race ThreadSanitizer reports, as it is
    with the real socket. The queues, the record and the test's switches may
    be used from any thread. */
class FakeVirtualCardDriver final : public VirtualCardDriver
{
public:
    struct Request
    {
        std::int32_t command;
        std::int32_t replyCount; ///< word 0 of the reply buffer as the call found it
        std::vector<std::int32_t> words; ///< the request buffer after the command word
    };

    bool open() override
    {
        connection = present.load() ? ++connections : -1;
        opened = connection >= 0;
        return opened;
    }
    void close() override
    {
        opened = false;
        connection = -1;
    }
    bool isOpen() const override { return opened; }

    bool control(std::span<const std::byte> request, std::span<std::byte> reply) override
    {
        if (connection < 0)
            return false;
        std::lock_guard guard(lock);
        std::int32_t command = 0, count = 0;
        std::memcpy(&command, request.data(), 4);
        std::memcpy(&count, reply.data(), 4);
        Request seen {command, count, {}};
        seen.words.resize(request.size() / 4 - 1);
        std::memcpy(seen.words.data(), request.data() + 4, request.size() - 4);
        requests.push_back(std::move(seen));
        if (failing)
            return false;
        if (command == 1 || command == 3)
        {
            auto& queue = command == 1 ? music : listenOnly;
            std::int32_t none = 0;
            std::memcpy(reply.data(), &none, 4);
            if (!queue.empty())
            {
                const auto& next = queue.front();
                std::memcpy(reply.data(), next.data(), std::min(reply.size(), next.size() * 4));
                if (!repeat)
                    queue.pop_front();
            }
        }
        return true;
    }

    /** Queues a reply of count bytes taken from audio (count may lie). */
    void queue(int command, std::int32_t count, const std::vector<std::int32_t>& audio)
    {
        std::lock_guard guard(lock);
        std::vector<std::int32_t> reply {count};
        reply.insert(reply.end(), audio.begin(), audio.end());
        (command == 1 ? music : listenOnly).push_back(std::move(reply));
    }

    std::vector<Request> takeRequests()
    {
        std::lock_guard guard(lock);
        return std::exchange(requests, {});
    }

    std::atomic<bool> present {true};
    std::atomic<bool> opened {false}; ///< as the real backend's flag
    std::atomic<bool> failing {false};
    std::atomic<bool> repeat {false}; ///< answer the front reply again and again

private:
    // Stands for the real backend's descriptor: written by open and close, read by
    // control, unguarded as the descriptor is.
    int connection = -1;
    int connections = 0;
    std::mutex lock;
    std::deque<std::vector<std::int32_t>> music, listenOnly;
    std::vector<Request> requests;
};

} // namespace sonaro
