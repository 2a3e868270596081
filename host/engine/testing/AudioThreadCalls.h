#pragma once

#include <string>
#include <vector>

namespace sonaro::testing
{

/** Counts what the calling thread asks of the allocator, the mutexes and the system
    while it is marked: malloc, calloc, realloc, the aligned allocations and free
    (operator new and delete come through them), pthread_mutex_lock, and the blocking
    or I/O calls write, read, send, sendmsg, recv, recvmsg, close, nanosleep,
    clock_nanosleep and usleep. The functions are replaced in the test program that
    links this file and forward to the C library.

    Locks of the audio frameworks (JUCE's device manager, player and graph take their
    callback locks on every block, uncontended while no callback is added or removed)
    are allowed one by one, by address; a lock that is private to them can be found
    by recording the locks one of their blocks takes.

    Not under the sanitizers, which replace the same functions: available() says so. */
class AudioThreadCalls
{
public:
    struct Counts
    {
        long allocations = 0; ///< malloc, calloc, realloc and the aligned ones
        long frees = 0;
        long locks = 0;       ///< pthread_mutex_lock on a mutex not allowed
        long systemCalls = 0;
        /** The callers of the first few, named where the program exports them. */
        std::string callers;

        long total() const { return allocations + frees + locks + systemCalls; }
    };

    static bool available();

    /** Starts or ends counting on the calling thread. */
    static void beginCounting();
    static void endCounting();
    /** Starts or ends recording on the calling thread: the mutexes it locks meanwhile
        are noted, not allowed (recordedLocks). */
    static void beginRecording();
    static void endRecording();
    struct RecordedLock
    {
        const void* mutex = nullptr;
        /** The function that locked it first, where the program exports it (else empty). */
        std::string caller;
    };
    /** The mutexes locked while recording, each once, in the order first locked. */
    static std::vector<RecordedLock> recordedLocks();
    /** A mutex (a pthread_mutex_t, or the object that holds one at its start, as a
        juce::CriticalSection does) whose locking is not counted. */
    static void allowLock(const void* mutex);
    static bool isLockAllowed(const void* mutex);

    /** What was counted since the last reset. */
    static Counts counts();
    static void reset();
};

} // namespace sonaro::testing
