#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace sonaro::bridge
{

/** Sleeping on a 32-bit counter shared between processes, and waking its
    sleepers: no lock, no allocation, one system call per sleep or wake. */
namespace Signal
{
/** Waits until the counter holds `wanted` or the deadline (steady clock) has
    passed, or `abandon` (when given) is no longer 0 (whoever sets it wakes the
    counter); true when it holds `wanted`. Returns at once when it already does. */
bool waitFor(const std::atomic<std::uint32_t>& counter, std::uint32_t wanted,
             std::chrono::steady_clock::time_point deadline, const std::atomic<std::uint32_t>* abandon = nullptr);

/** Waits until the counter no longer holds `old` or the time has passed;
    returns what it holds then. */
std::uint32_t waitForChange(const std::atomic<std::uint32_t>& counter, std::uint32_t old,
                            std::chrono::nanoseconds timeout);

/** Wakes every process and thread sleeping on the counter. */
void wake(std::atomic<std::uint32_t>& counter);
} // namespace Signal

} // namespace sonaro::bridge
