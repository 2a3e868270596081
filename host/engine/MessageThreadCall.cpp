#include "engine/MessageThreadCall.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

namespace sonaro
{
namespace
{
/** One call handed to the message thread; shared, as the message may be delivered
    after the caller has given up. */
struct Call
{
    enum Phase
    {
        waiting,
        taken,
        givenUp
    };

    explicit Call(const std::function<void()>& f) : function(f) {}

    const std::function<void()>& function; // valid while the caller waits
    std::atomic<int> phase {waiting};
    juce::WaitableEvent done;
};
} // namespace

bool runOnMessageThread(const std::function<void()>& function)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        function();
        return true;
    }
    auto call = std::make_shared<Call>(function);
    const bool posted = juce::MessageManager::callAsync([call] {
        int expected = Call::waiting;
        if (!call->phase.compare_exchange_strong(expected, Call::taken))
            return; // the caller gave up: its function may be gone
        call->function();
        call->done.signal();
    });
    if (!posted)
        return false;
    while (!call->done.wait(20))
    {
        if (!juce::Thread::currentThreadShouldExit())
            continue;
        int expected = Call::waiting;
        if (call->phase.compare_exchange_strong(expected, Call::givenUp))
            return false;
        // Taken: the message thread is running it and will finish.
        call->done.wait(-1);
        break;
    }
    return true;
}

} // namespace sonaro
