/*
 * Exercises registration, posting and clearing through a listener that records codes and a message
 * type that counts its live instances. A posted message stays alive in the queue until the tests
 * pump it with dispatchPendingMessages(), so the count is compared with 0 only after pumping or
 * when nothing was queued. The listener slot is static, so each test must leave it empty for the
 * next.
 */
#include "settings/MainWindowListener.h"

#include "settings/MyMessage.h"
#include "settings/testing/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{

// Atomic because worker threads create messages, and delete dropped ones, while others do the
// same.
std::atomic<int> liveMessages{0};

class CountedMessage : public MyMessage
{
public:
    explicit CountedMessage(int code) : MyMessage(code) { ++liveMessages; }
    ~CountedMessage() override { --liveMessages; }
};

class RecordingListener : public juce::MessageListener
{
public:
    void handleMessage(const juce::Message& message) override
    {
        if (auto* m = dynamic_cast<const MyMessage*>(&message))
            codes.push_back(m->code);
    }
    std::vector<int> codes;
};

class MainWindowListenerTest : public testing::Test
{
protected:
    // Clearing first stops new posts, then pumping empties the queue, so no message leaks into the
    // next test's count. The clear does nothing if this window is not the registered one.
    ~MainWindowListenerTest() override
    {
        sonaro::MainWindowListener::clear(&window);
        sonaro::test::dispatchPendingMessages();
    }
    RecordingListener window;
};

} // namespace

TEST_F(MainWindowListenerTest, WithoutAWindowMessagesAreDroppedAndFreed)
{
    EXPECT_FALSE(sonaro::MainWindowListener::exists());
    EXPECT_FALSE(sonaro::MainWindowListener::post(new CountedMessage(29)));
    // The refused message was deleted inside post() itself; no pumping is needed.
    EXPECT_EQ(liveMessages.load(), 0);
    EXPECT_FALSE(sonaro::MainWindowListener::post(nullptr));
}

TEST_F(MainWindowListenerTest, MessagesFromOtherThreadsReachTheWindowOnTheMessageThread)
{
    sonaro::MainWindowListener::set(&window);
    EXPECT_TRUE(sonaro::MainWindowListener::exists());
    // A plain bool is enough: join() orders the worker's write before the read below.
    bool posted = false;
    std::thread worker([&] { posted = sonaro::MainWindowListener::post(new CountedMessage(29)); });
    worker.join();
    EXPECT_TRUE(posted);
    EXPECT_TRUE(window.codes.empty()); // not before the message thread handles it
    sonaro::test::dispatchPendingMessages();
    EXPECT_EQ(window.codes, std::vector<int>{29});
    EXPECT_EQ(liveMessages.load(), 0);
}

TEST_F(MainWindowListenerTest, OnlyTheRegisteredWindowCanUnregister)
{
    RecordingListener other;
    sonaro::MainWindowListener::set(&window);
    // Not the registered listener, so the call must change nothing.
    sonaro::MainWindowListener::clear(&other);
    EXPECT_TRUE(sonaro::MainWindowListener::exists());
    sonaro::MainWindowListener::clear(&window);
    EXPECT_FALSE(sonaro::MainWindowListener::exists());
    EXPECT_FALSE(sonaro::MainWindowListener::post(new CountedMessage(31)));
    EXPECT_EQ(liveMessages.load(), 0);
}

TEST_F(MainWindowListenerTest, AWindowGoingAwayWhileThreadsPostLosesNoMemoryAndNoSafety)
{
    auto doomed = std::make_unique<RecordingListener>();
    sonaro::MainWindowListener::set(doomed.get());
    std::atomic<bool> stop{false};
    std::vector<std::thread> posters;
    for (int t = 0; t < 3; ++t)
        posters.emplace_back(
            [&]
            {
                // Posts succeed until clear() and are refused afterwards, so both paths run under
                // contention.
                while (!stop)
                    sonaro::MainWindowListener::post(new CountedMessage(35));
            });
    juce::Thread::sleep(5);
    sonaro::MainWindowListener::clear(doomed.get());
    // Destroyed while the threads are still posting: after clear() returns, none of them can reach
    // the listener any more.
    doomed.reset();
    stop = true;
    for (auto& poster : posters)
        poster.join();
    // Messages queued before the clear outlive their listener. JUCE holds the recipient by weak
    // reference, so they are freed without being delivered.
    sonaro::test::dispatchPendingMessages();
    EXPECT_EQ(liveMessages.load(), 0);
}
