#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace Tessera
{

/** A re-entrant critical section with a depth counter. A lock constructed
    disabled never blocks and only counts; file objects, which are used by one
    thread at a time, take it so. Meets BasicLockable, so std::lock_guard works. */
class CommonLock
{
public:
    explicit CommonLock(bool enabled = true) : enabled(enabled) {}
    CommonLock(const CommonLock&) = delete;
    CommonLock& operator=(const CommonLock&) = delete;

    void enter();
    /** Enters only when no other thread holds the lock; a disabled lock always enters. */
    bool tryEnter();
    /** Leaving more often than entering, or leaving an enabled lock that another
        thread holds, is ignored. */
    void leave();

    void lock() { enter(); }
    bool try_lock() { return tryEnter(); }
    void unlock() { leave(); }

    bool isEnabled() const { return enabled; }
    /** How often the lock is entered and not yet left. */
    std::int32_t getDepth() const { return depth.load(std::memory_order_relaxed); }

private:
    const bool enabled;
    std::recursive_mutex section;
    /** Changed only by the thread that holds the lock (or the one user of a disabled lock). */
    std::atomic<std::int32_t> depth{0};
    /** The thread holding an enabled lock; empty while nobody does. */
    std::atomic<std::thread::id> owner{};
};

} // namespace Tessera
