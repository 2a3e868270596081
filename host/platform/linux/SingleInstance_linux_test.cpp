/*
 * Exercises SingleInstance both inside one process and across processes. Probe starts a helper
 * program with a mode and a lock name, and its exit code or first output line tells the test how
 * far it got. Tests that take a lock unlink its file themselves, because releasing the lock only
 * closes the descriptor.
 */
#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
using sonaro::SingleInstance;

/** A lock name of this test process alone, so a running program is never touched. */
std::string testLockName(const char* what)
{
    // The process id keeps parallel test runs apart, as in "sonaro-test-refused-4711". The name
    // must hold no slash, or acquire() refuses it.
    return std::string("sonaro-test-") + what + "-" + std::to_string(::getpid());
}

/** The probe helper in a process of its own, its stdin and stdout on pipes. */
class Probe
{
public:
    // When a pipe or the spawn fails, pid stays or becomes -1 and started() returns false.
    Probe(const char* mode, const std::string& name)
    {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // dup2 clears close-on-exec on the copies, so the child keeps just its stdin and stdout
        // and none of the original pipe ends.
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        const char* argv[] = {SONARO_SINGLE_INSTANCE_PROBE, mode, name.c_str(), nullptr};
        if (posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            pid = -1;
        // The parent then drops its copies of the child's ends; with out[1] still open here,
        // readLine() would not see end of file after the child's death.
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        toChild = in[1];
        fromChild = out[0];
    }
    ~Probe()
    {
        // A child already collected by wait() has pid -1 and is skipped.
        if (pid > 0)
        {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        ::close(toChild);
        ::close(fromChild);
    }

    /** The child's exit code, or -1 when it did not exit normally. */
    int wait()
    {
        int status = 0;
        const pid_t waited = ::waitpid(pid, &status, 0);
        // Once collected, the id may be reused by the system, so the destructor must not signal
        // it.
        pid = -1;
        return waited > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Blocks until a newline, end of file or an error, and returns what came before it without the
    // newline. A child that dies silently therefore gives an empty line.
    std::string readLine()
    {
        std::string line;
        char c;
        while (::read(fromChild, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }

    void kill(int signal)
    {
        ::kill(pid, signal);
        // Collecting the child ensures that it is gone, and its lock with it, before the caller
        // goes on.
        wait();
    }

    bool started() const { return pid > 0; }

private:
    pid_t pid = -1;
    int toChild = -1;
    int fromChild = -1;
};

// Gives the helper's exit code: the tests expect 1 while the name is held elsewhere and 0 when it
// is free.
int tryInOtherProcess(const std::string& name)
{
    Probe probe("try", name);
    return probe.wait();
}
} // namespace

TEST(SingleInstance, BuildGuidIsThirtyEightCharactersInBraces)
{
    const std::string guid = SingleInstance::buildGuid();
    // An assertion rather than an expectation, since front() and back() need a non-empty string.
    ASSERT_EQ(guid.size(), 38u);
    EXPECT_EQ(guid.front(), '{');
    EXPECT_EQ(guid.back(), '}');
}

TEST(SingleInstance, LockFileLivesInTheRuntimeFolderNamedByTheGuid)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string path = SingleInstance::lockFilePath(SingleInstance::buildGuid());
    if (runtime && runtime[0] == '/')
        EXPECT_EQ(path, std::string(runtime) + "/" + SingleInstance::buildGuid() + ".lock");
    else
        EXPECT_EQ(path, std::string("/tmp/") + SingleInstance::buildGuid() + "-" +
                            std::to_string(::getuid()) + ".lock");
}

TEST(SingleInstance, SecondProcessIsRefusedWhileTheFirstHoldsTheLock)
{
    const auto name = testLockName("refused");
    {
        // The inner scope ends the holder's life before the second try below.
        SingleInstance first(name);
        ASSERT_TRUE(first.acquire());
        EXPECT_TRUE(first.acquire()) << "asking again keeps the lock";
        EXPECT_EQ(tryInOtherProcess(name), 1);
    }
    EXPECT_EQ(tryInOtherProcess(name), 0) << "released when the holder goes";
    ::unlink(SingleInstance::lockFilePath(name).c_str());
}

TEST(SingleInstance, SecondObjectInTheSameProcessIsRefused)
{
    const auto name = testLockName("same-process");
    SingleInstance first(name);
    SingleInstance second(name);
    ASSERT_TRUE(first.acquire());
    EXPECT_FALSE(second.acquire());
    ::unlink(SingleInstance::lockFilePath(name).c_str());
}

TEST(SingleInstance, LockIsReleasedWhenTheHolderIsKilled)
{
    const auto name = testLockName("killed");
    Probe holder("hold", name);
    ASSERT_TRUE(holder.started());
    // Waiting for this line makes sure the helper has the lock; otherwise the try below could get
    // there first.
    ASSERT_EQ(holder.readLine(), "held");

    SingleInstance mine(name);
    EXPECT_FALSE(mine.acquire());
    holder.kill(SIGKILL);
    // The refused try stored no descriptor, so the same object can ask again.
    EXPECT_TRUE(mine.acquire());
    ::unlink(SingleInstance::lockFilePath(name).c_str());
}

TEST(SingleInstance, StartedProgramsDoNotInheritTheLock)
{
    const auto name = testLockName("inherit");
    // On the heap, so that it can be destroyed while the bystander still runs.
    auto* mine = new SingleInstance(name);
    ASSERT_TRUE(mine->acquire());
    // A child started while the lock is held outlives our release of it.
    Probe bystander("hold", testLockName("bystander"));
    ASSERT_TRUE(bystander.started());
    ASSERT_EQ(bystander.readLine(), "held");
    delete mine;
    // Had the bystander inherited the descriptor, the lock would outlive the delete and this would
    // give 1.
    EXPECT_EQ(tryInOtherProcess(name), 0);
    ::unlink(SingleInstance::lockFilePath(name).c_str());
    ::unlink(SingleInstance::lockFilePath(testLockName("bystander")).c_str());
}

TEST(SingleInstance, NamesThatAreNotFileNamesAreRefused)
{
    // Both names are turned down before a file is opened, so there is nothing to unlink.
    SingleInstance empty("");
    SingleInstance slashed("a/b");
    EXPECT_FALSE(empty.acquire());
    EXPECT_FALSE(slashed.acquire());
}
