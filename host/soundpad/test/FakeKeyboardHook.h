#pragma once

#include "platform/KeyboardHook.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace sonaro::test
{

/** A keyboard hook whose key presses come from the test: press() hands a key
    code to run(), which calls back on the hook's thread. */
class FakeKeyboardHook : public KeyboardHook
{
public:
    bool install() override
    {
        std::lock_guard<std::mutex> hold(mutex);
        installed = true;
        return installs;
    }

    void run(std::function<void(int)> onKeyDown) override
    {
        std::unique_lock<std::mutex> hold(mutex);
        running = true;
        changed.notify_all();
        for (;;)
        {
            changed.wait(hold, [this] { return quitting || !pending.empty(); });
            if (quitting)
                break;
            const int code = pending.front();
            pending.pop_front();
            hold.unlock();
            onKeyDown(code);
            hold.lock();
            ++delivered;
            changed.notify_all();
        }
    }

    void quit() override
    {
        std::lock_guard<std::mutex> hold(mutex);
        quitting = true;
        changed.notify_all();
    }

    /** Presses a key and waits until the hook's callback has returned. */
    void press(int keyCode)
    {
        std::unique_lock<std::mutex> hold(mutex);
        changed.wait(hold, [this] { return running; });
        const int target = delivered + 1;
        pending.push_back(keyCode);
        changed.notify_all();
        changed.wait(hold, [&] { return delivered >= target; });
    }

    bool installs = true;
    std::atomic<bool> installed{false};

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<int> pending;
    int delivered = 0;
    bool running = false;
    bool quitting = false;
};

} // namespace sonaro::test
