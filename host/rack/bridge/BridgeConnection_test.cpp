/*
 * Runs BridgeConnection against real child processes: /bin/sh gets a script path where a bridge
 * would get its plug-in file. The scripts either crash or sleep without answering, and an Ending
 * records what the end handler reports from the connection's thread. In each test the Ending is
 * declared before the connection, so it outlives the thread that calls into it.
 */
#include "rack/bridge/BridgeConnection.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
using namespace sonaro::bridge;

/** A stand-in bridge: a shell script given as the "plug-in" of /bin/sh. */
struct Script
{
    juce::TemporaryFile file{".sh"};
    explicit Script(const juce::String& text) { file.getFile().replaceWithText(text, false, false, "\n"); }
    juce::String path() const { return file.getFile().getFullPathName(); }
};

struct Ending
{
    juce::WaitableEvent ended;
    std::atomic<bool> hung{false};
    juce::String how;
    BridgeConnection::EndHandler handler()
    {
        // The event is signalled last, so a test that has waited for it can read both fields.
        return [this](bool h, const juce::String& text) {
            hung = h;
            how = text;
            ended.signal();
        };
    }
};

std::unique_ptr<BridgeProcess> startShell(const Script& script)
{
    juce::String error;
    auto process = BridgeProcess::start(juce::File("/bin/sh"), script.path(), error);
    EXPECT_NE(process, nullptr) << error;
    return process;
}

TEST(BridgeConnection, ABridgeThatCrashesIsReportedOnceWithItsSignal)
{
    // In the shell, $$ is its own process id, so the script kills the shell that runs it.
    Script script("kill -SEGV $$\n");
    Ending ending;
    BridgeConnection connection(startShell(script), {}, ending.handler());
    ASSERT_TRUE(ending.ended.wait(20000));
    EXPECT_FALSE(ending.hung.load());
    EXPECT_TRUE(ending.how.startsWith("signal 11")) << ending.how;
    // The connection is marked ended before the handler runs, so this needs no further wait.
    EXPECT_FALSE(connection.isAlive());
    // Calls fail at once from then on.
    EXPECT_FALSE(connection.call(Op::getState, {}, 60000).has_value());
}

TEST(BridgeConnection, ACallThatIsNotAnsweredInTimeEndsTheBridgeAsHung)
{
    // With exec, sleep takes over the shell's process id, so the kill hits the sleeper itself and
    // leaves no orphan.
    Script script("exec sleep 600\n");
    Ending ending;
    BridgeConnection connection(startShell(script), {}, ending.handler());
    EXPECT_FALSE(connection.call(Op::getState, {}, 100).has_value());
    ASSERT_TRUE(ending.ended.wait(20000));
    EXPECT_TRUE(ending.hung.load()) << ending.how;
    // The host ends a hung bridge with SIGKILL, which is signal 9.
    EXPECT_TRUE(ending.how.startsWith("signal 9")) << ending.how;
}

TEST(BridgeConnection, AHungMarkFromTheAudioThreadEndsTheBridge)
{
    Script script("exec sleep 600\n");
    Ending ending;
    BridgeConnection connection(startShell(script), {}, ending.handler());
    connection.markHung();
    ASSERT_TRUE(ending.ended.wait(20000));
    EXPECT_TRUE(ending.hung.load());
}

TEST(BridgeConnection, ClosingTheConnectionEndsALiveBridgeWithoutReportingIt)
{
    Script script("exec sleep 600\n");
    Ending ending;
    {
        BridgeConnection connection(startShell(script), {}, ending.handler());
    }
    // The destructor has already joined the thread, so no report can follow and a wait of zero is
    // enough.
    EXPECT_FALSE(ending.ended.wait(0));
}

TEST(BridgeConnection, AMissingBridgeProgramIsAnError)
{
    juce::String error;
    EXPECT_EQ(BridgeProcess::start(juce::File("/nonexistent/sonaro-plugin-bridge"), "x.so", error), nullptr);
    EXPECT_TRUE(error.contains("missing")) << error;
}

} // namespace
