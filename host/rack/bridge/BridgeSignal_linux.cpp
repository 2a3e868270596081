/*
 * Implements sleeping and waking on a shared counter with the Linux futex call. Both waits loop:
 * read the counter, check the deadline, sleep, and read again. An early return from the kernel,
 * whether by a wake, a signal or a timeout, therefore only leads to another check.
 */
#include "rack/bridge/BridgeSignal.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace sonaro::bridge::Signal
{

namespace
{
// The counters live in memory shared between processes: no FUTEX_PRIVATE_FLAG.
long futex(const std::atomic<std::uint32_t>& word, int op, std::uint32_t value, const timespec* timeout)
{
    return ::syscall(SYS_futex, reinterpret_cast<const std::uint32_t*>(&word), op, value, timeout, nullptr, 0);
}

// Negative spans become zero, as the kernel rejects negative timeouts. For example, 1,500,000,000
// ns gives 1 s and 500,000,000 ns.
timespec toTimespec(std::chrono::nanoseconds span)
{
    const auto ns = span.count() < 0 ? 0 : span.count();
    return {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
}
} // namespace

bool waitFor(const std::atomic<std::uint32_t>& counter, std::uint32_t wanted,
             std::chrono::steady_clock::time_point deadline, const std::atomic<std::uint32_t>* abandon)
{
    for (;;)
    {
        const auto seen = counter.load(std::memory_order_acquire);
        if (seen == wanted)
            return true;
        if (abandon != nullptr && abandon->load(std::memory_order_acquire) != 0)
            return false;
        // FUTEX_WAIT takes a relative timeout, so the remaining time is worked out anew each
        // round.
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::nanoseconds::zero())
            return false;
        const auto timeout = toTimespec(left);
        // The kernel sleeps only if the counter still holds the value just read, so a change made
        // in between is not missed.
        futex(counter, FUTEX_WAIT, seen, &timeout);
    }
}

std::uint32_t waitForChange(const std::atomic<std::uint32_t>& counter, std::uint32_t old,
                            std::chrono::nanoseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;)
    {
        const auto seen = counter.load(std::memory_order_acquire);
        if (seen != old)
            return seen;
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::nanoseconds::zero())
            return seen;
        const auto span = toTimespec(left);
        futex(counter, FUTEX_WAIT, old, &span);
    }
}

void wake(std::atomic<std::uint32_t>& counter)
{
    // The value is the number of sleepers to wake, here the largest possible.
    futex(counter, FUTEX_WAKE, static_cast<std::uint32_t>(INT32_MAX), nullptr);
}

} // namespace sonaro::bridge::Signal
