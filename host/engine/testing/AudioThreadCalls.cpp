/*
 * Replaces C library functions for memory, mutex locking, input and output and sleeping with
 * versions that take note of the call and then pass it on. Whether a call is noted depends on the
 * calling thread's mode, while the counters and lists are shared by all threads. A recording run
 * collects the mutexes a thread locks; those handed to allowLock are left out of a later counting
 * run. A measurement goes reset, beginCounting, the work, endCounting, counts. In a sanitized
 * build the replacements are left out and the counters stay at 0.
 */
#include "engine/testing/AudioThreadCalls.h"

#include "engine/testing/Sanitized.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <dlfcn.h>
#include <pthread.h>
#include <string>
#include <sys/socket.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

namespace
{
enum class Mode
{
    off,
    counting,
    recording
};

// Plain TLS of the program itself: reading it neither allocates nor locks.
thread_local Mode mode = Mode::off;
// Set while a replacement runs its own bookkeeping, so that nothing it calls counts.
thread_local bool inside = false;

// Atomic because several threads may count at once; the figures are then their sum.
std::atomic<long> allocations {0}, frees {0}, locks {0}, systemCalls {0};

// The lists have a fixed size because a growing container would allocate in the middle of a
// replaced malloc or lock.
constexpr std::size_t maxAllowed = 64;
std::array<std::atomic<const void*>, maxAllowed> allowed {};
std::array<std::atomic<const void*>, maxAllowed> recorded {};
std::array<std::atomic<void*>, maxAllowed> recordedCallers {};

constexpr std::size_t maxCallers = 8;
std::array<std::atomic<void*>, maxCallers> callers {};
std::atomic<std::size_t> callerCount {0};

/** Adds the mutex to the set of slots, once; its slot, or maxAllowed when the
    mutex was there already or there is no room. */
std::size_t note(std::array<std::atomic<const void*>, maxAllowed>& slots, const void* mutex)
{
    for (std::size_t i = 0; i < slots.size(); ++i)
    {
        const void* seen = slots[i].load();
        if (seen == mutex)
            return maxAllowed;
        // Slots fill from the front. If another thread takes the slot first, the failed exchange
        // puts that thread's mutex into seen: the same mutex ends the search below, a different
        // one sends it on to the next slot.
        if (seen == nullptr && slots[i].compare_exchange_strong(seen, mutex))
            return i;
        if (seen == mutex)
            return maxAllowed;
    }
    return maxAllowed;
}

/** The exported name of the function at address, else empty. */
std::string functionAt(void* address)
{
    Dl_info info {};
    return ::dladdr(address, &info) != 0 && info.dli_sname != nullptr ? std::string(info.dli_sname) : std::string();
}

bool isAllowed(const void* mutex)
{
    for (const auto& slot : allowed)
    {
        const void* seen = slot.load(std::memory_order_relaxed);
        if (seen == mutex)
            return true;
        // Because slots fill from the front, the first empty one ends the list.
        if (seen == nullptr)
            return false;
    }
    return false;
}

void noteCaller(void* address)
{
    // Each call gets an index of its own, and the count runs on past the room: after 10 calls it
    // stands at 10, with the first 8 callers kept.
    const std::size_t i = callerCount.fetch_add(1);
    if (i < maxCallers)
        callers[i].store(address);
}

/** Counts one call of the kind when the thread counts; answers nothing. */
inline void count(std::atomic<long>& kind, void* caller)
{
    // A thread that is not counting leaves here without touching the shared counters.
    if (mode != Mode::counting || inside)
        return;
    inside = true;
    ++kind;
    noteCaller(caller);
    inside = false;
}

/** The C library's function of that name, looked up once. No function-local static:
    its guard could lock before the lookup is done. */
template <typename Function> Function next(std::atomic<void*>& cache, const char* name)
{
    void* f = cache.load(std::memory_order_acquire);
    if (f == nullptr)
    {
        // RTLD_NEXT skips the replacement and finds the definition behind it; a plain lookup could
        // return the replacement, which would then call itself. Two threads may both do the
        // lookup, but they store the same address.
        f = ::dlsym(RTLD_NEXT, name);
        cache.store(f, std::memory_order_release);
    }
    return reinterpret_cast<Function>(f);
}

#define SONARO_REAL(type, name)                                                                    \
    static std::atomic<void*> name##Cache {nullptr};                                                \
    const auto real = next<type>(name##Cache, #name)
} // namespace

#ifndef SONARO_SANITIZED
extern "C"
{
// The allocation functions call glibc's own entry points instead of using dlsym, which may itself
// allocate and would come back into malloc before the lookup is done.
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t size)
{
    count(allocations, __builtin_return_address(0));
    return __libc_malloc(size);
}

void* calloc(std::size_t n, std::size_t size)
{
    count(allocations, __builtin_return_address(0));
    return __libc_calloc(n, size);
}

void* realloc(void* p, std::size_t size)
{
    count(allocations, __builtin_return_address(0));
    return __libc_realloc(p, size);
}

void* memalign(std::size_t alignment, std::size_t size)
{
    count(allocations, __builtin_return_address(0));
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    count(allocations, __builtin_return_address(0));
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size)
{
    count(allocations, __builtin_return_address(0));
    void* p = __libc_memalign(alignment, size);
    // posix_memalign reports failure by its return value, and *out is left as it was.
    if (p == nullptr)
        return 12; // ENOMEM
    *out = p;
    return 0;
}

void free(void* p)
{
    // Freeing null does nothing, so it does not count.
    if (p != nullptr)
        count(frees, __builtin_return_address(0));
    __libc_free(p);
}

int pthread_mutex_lock(pthread_mutex_t* mutex)
{
    SONARO_REAL(int (*)(pthread_mutex_t*), pthread_mutex_lock);
    // Recording notes a mutex once, with the caller that locked it first: for later locks note
    // returns maxAllowed and the stored caller stays. Counting instead counts every lock of a
    // mutex that is not allowed, repeats included.
    if (mode == Mode::recording && !inside)
    {
        inside = true;
        if (const std::size_t slot = note(recorded, mutex); slot < maxAllowed)
            recordedCallers[slot] = __builtin_return_address(0);
        inside = false;
    }
    else if (mode == Mode::counting && !inside && !isAllowed(mutex))
        count(locks, __builtin_return_address(0));
    return real(mutex);
}

ssize_t write(int fd, const void* data, std::size_t size)
{
    SONARO_REAL(ssize_t (*)(int, const void*, std::size_t), write);
    // Counted before the real call, so a write that fails counts too; the other calls below do the
    // same.
    count(systemCalls, __builtin_return_address(0));
    return real(fd, data, size);
}

ssize_t read(int fd, void* data, std::size_t size)
{
    SONARO_REAL(ssize_t (*)(int, void*, std::size_t), read);
    count(systemCalls, __builtin_return_address(0));
    return real(fd, data, size);
}

ssize_t send(int fd, const void* data, std::size_t size, int flags)
{
    SONARO_REAL(ssize_t (*)(int, const void*, std::size_t, int), send);
    count(systemCalls, __builtin_return_address(0));
    return real(fd, data, size, flags);
}

ssize_t sendmsg(int fd, const struct msghdr* message, int flags)
{
    SONARO_REAL(ssize_t (*)(int, const struct msghdr*, int), sendmsg);
    count(systemCalls, __builtin_return_address(0));
    return real(fd, message, flags);
}

ssize_t recv(int fd, void* data, std::size_t size, int flags)
{
    SONARO_REAL(ssize_t (*)(int, void*, std::size_t, int), recv);
    count(systemCalls, __builtin_return_address(0));
    return real(fd, data, size, flags);
}

ssize_t recvmsg(int fd, struct msghdr* message, int flags)
{
    SONARO_REAL(ssize_t (*)(int, struct msghdr*, int), recvmsg);
    count(systemCalls, __builtin_return_address(0));
    return real(fd, message, flags);
}

int close(int fd)
{
    SONARO_REAL(int (*)(int), close);
    count(systemCalls, __builtin_return_address(0));
    return real(fd);
}

int nanosleep(const struct timespec* duration, struct timespec* left)
{
    SONARO_REAL(int (*)(const struct timespec*, struct timespec*), nanosleep);
    count(systemCalls, __builtin_return_address(0));
    return real(duration, left);
}

int clock_nanosleep(clockid_t clock, int flags, const struct timespec* duration, struct timespec* left)
{
    SONARO_REAL(int (*)(clockid_t, int, const struct timespec*, struct timespec*), clock_nanosleep);
    count(systemCalls, __builtin_return_address(0));
    return real(clock, flags, duration, left);
}

int usleep(useconds_t microseconds)
{
    SONARO_REAL(int (*)(useconds_t), usleep);
    count(systemCalls, __builtin_return_address(0));
    return real(microseconds);
}
} // extern "C"
#endif

namespace sonaro::testing
{

// Ask this before relying on a count of 0, which without the replacements says nothing.
bool AudioThreadCalls::available()
{
#ifdef SONARO_SANITIZED
    return false;
#else
    return true;
#endif
}

// The mode belongs to the calling thread, so begin and end have to run on the thread being
// watched. Modes do not nest: a new begin replaces the old mode, and either end switches it off.
void AudioThreadCalls::beginCounting() { mode = Mode::counting; }
void AudioThreadCalls::endCounting() { mode = Mode::off; }
void AudioThreadCalls::beginRecording() { mode = Mode::recording; }
void AudioThreadCalls::endRecording() { mode = Mode::off; }
// When all 64 slots are taken a further mutex is not added and its locks go on counting;
// isLockAllowed tells whether it got in.
void AudioThreadCalls::allowLock(const void* mutex) { note(allowed, mutex); }
bool AudioThreadCalls::isLockAllowed(const void* mutex) { return isAllowed(mutex); }

// Building the list allocates, so call it after the watched stretch has ended.
std::vector<AudioThreadCalls::RecordedLock> AudioThreadCalls::recordedLocks()
{
    std::vector<RecordedLock> locks;
    for (std::size_t i = 0; i < maxAllowed; ++i)
        if (const void* mutex = recorded[i].load(); mutex != nullptr)
            locks.push_back({mutex, functionAt(recordedCallers[i].load())});
    return locks;
}

AudioThreadCalls::Counts AudioThreadCalls::counts()
{
    // The counters are read before the caller text is built, so the allocations for that text
    // cannot show up in these figures.
    Counts c;
    c.allocations = allocations.load();
    c.frees = frees.load();
    c.locks = locks.load();
    c.systemCalls = systemCalls.load();
    const std::size_t n = std::min(callerCount.load(), maxCallers);
    for (std::size_t i = 0; i < n; ++i)
    {
        void* address = callers[i].load();
        Dl_info info {};
        char line[512];
        if (::dladdr(address, &info) != 0 && info.dli_sname != nullptr)
            std::snprintf(line, sizeof line, "  %p %s\n", address, info.dli_sname);
        else
            std::snprintf(line, sizeof line, "  %p in %s\n", address, info.dli_fname ? info.dli_fname : "?");
        c.callers += line;
    }
    return c;
}

// The allowed mutexes and the thread's mode survive a reset, so locks allowed once stay allowed
// for later runs. The recorded callers may stay as well, since they are read only where a mutex is
// recorded.
void AudioThreadCalls::reset()
{
    allocations = frees = locks = systemCalls = 0;
    callerCount = 0;
    for (auto& slot : recorded)
        slot = nullptr;
}

} // namespace sonaro::testing
