/*
 * Raises real signals in the test process and runs the message loop to check that QuitSignals
 * turns them into calls of its callback.
 */
#include "app/QuitSignals.h"

#include "settings/testing/MessageLoop.h"

#include <gtest/gtest.h>

#include <csignal>

namespace
{

void runMessageLoopFor(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

} // namespace

TEST(QuitSignals, TermAndIntEachQuitOnceOnTheMessageThread)
{
    for (int signalNumber : {SIGTERM, SIGINT})
    {
        SCOPED_TRACE(signalNumber);
        int quits = 0;
        bool onMessageThread = false;
        sonaro::QuitSignals signals(
            [&]
            {
                ++quits;
                onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
            });
        // raise() returns after the handler has run, so the flag can be checked without waiting.
        ASSERT_EQ(std::raise(signalNumber), 0);
        EXPECT_TRUE(sonaro::QuitSignals::pending());
        EXPECT_EQ(quits, 0); // the handler itself only notes the signal
        // 400 ms covers several 100 ms polls, so a repeated call would also be counted.
        runMessageLoopFor(400);
        EXPECT_EQ(quits, 1);
        EXPECT_TRUE(onMessageThread);
        EXPECT_FALSE(sonaro::QuitSignals::pending());
    }
}

TEST(QuitSignals, ASignalBeforeTheWatcherExistsIsKept)
{
    // Without the handler, SIGTERM's default action would end the test process.
    sonaro::QuitSignals::install();
    ASSERT_EQ(std::raise(SIGTERM), 0);
    int quits = 0;
    sonaro::QuitSignals signals([&] { ++quits; });
    runMessageLoopFor(400);
    EXPECT_EQ(quits, 1);
}
