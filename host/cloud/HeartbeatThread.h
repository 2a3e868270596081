#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

/** "beat-thread": every interval (60 s) while the account is logged in, one
    "/get-login-status" request with the session cookie, whose answer is read
    and dropped; it never changes the login state. The wait ends at once when
    the thread is asked to stop. */
class HeartbeatThread : public juce::Thread
{
public:
    /** loggedIn is the portrait's flag, written on the message thread. */
    explicit HeartbeatThread(const std::atomic<bool>& loggedIn, int intervalMs = 60000);
    ~HeartbeatThread() override;

    void run() override;

    /** Requests sent so far (tests). */
    int beats() const { return sent.load(); }

private:
    const std::atomic<bool>& loggedIn;
    const int intervalMs;
    std::atomic<int> sent{0};
};
