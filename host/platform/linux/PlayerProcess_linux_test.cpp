#include "platform/PlayerProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using sonaro::PlayerProcess;

/** A fresh folder of this test, removed afterwards. */
class PlayerProcessTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() /
                 ("sonaro-player-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string writeScript(const std::string& name, const std::string& body) const
    {
        const auto path = folder / name;
        std::ofstream(path) << "#!/bin/sh\n" << body;
        fs::permissions(path, fs::perms::owner_all);
        return path.string();
    }

    /** Waits up to 5 s for a file to have a line; its first line. */
    static std::string firstLine(const fs::path& path)
    {
        std::string line;
        for (int i = 0; i < 500 && line.empty(); ++i)
        {
            std::ifstream in(path);
            std::getline(in, line);
            if (line.empty())
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return line;
    }

    fs::path folder;
};

/** True while a process runs: it exists and is no zombie (a zombie has ended;
    one that is not our child waits for init to collect it). */
bool processRuns(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

TEST_F(PlayerProcessTest, TerminateEndsAndCollectsTheProgram)
{
    const auto script = writeScript("p", "exec sleep 30\n");
    PlayerProcess player;
    ASSERT_TRUE(player.start(script, {}));
    const pid_t pid = player.processId();
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(player.isRunning());
    player.terminate();
    EXPECT_FALSE(player.isRunning());
    EXPECT_EQ(player.processId(), 0);
    EXPECT_NE(::kill(pid, 0), 0) << "neither running nor left as a zombie";
}

TEST_F(PlayerProcessTest, ProgramIgnoringSigtermIsKilledWithoutLongWait)
{
    const auto pidFile = folder / "pid";
    const auto script = writeScript("p", "trap '' TERM\necho $$ > '" + pidFile.string() +
                                             "'\nwhile :; do sleep 1; done\n");
    PlayerProcess player;
    ASSERT_TRUE(player.start(script, {}));
    ASSERT_FALSE(firstLine(pidFile).empty()); // the trap is set
    const auto begin = std::chrono::steady_clock::now();
    player.terminate();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(2));
    EXPECT_FALSE(player.isRunning());
}

TEST_F(PlayerProcessTest, ProgramsTheScriptStartedEndWithIt)
{
    const auto pidFile = folder / "pid";
    const auto script =
        writeScript("p", "sleep 30 &\necho $! > '" + pidFile.string() + "'\nwait\n");
    PlayerProcess player;
    ASSERT_TRUE(player.start(script, {}));
    const std::string line = firstLine(pidFile);
    ASSERT_FALSE(line.empty());
    const pid_t grandchild = std::stoi(line);
    player.terminate();
    for (int i = 0; i < 200 && processRuns(grandchild); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(processRuns(grandchild));
}

TEST_F(PlayerProcessTest, ProgramThatEndedIsCollectedAndTerminateIgnoresIt)
{
    PlayerProcess player;
    ASSERT_TRUE(player.start("/bin/true", {}));
    bool running = true;
    for (int i = 0; i < 500 && running; ++i)
    {
        running = player.isRunning();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(running);
    player.terminate();
    EXPECT_FALSE(player.isRunning());
}

TEST_F(PlayerProcessTest, ArgumentsArriveUnchangedWithoutShell)
{
    const auto out = folder / "args";
    const auto script =
        writeScript("p", "for a in \"$@\"; do echo \"[$a]\"; done > '" + out.string() +
                             ".tmp'\nmv '" + out.string() + ".tmp' '" + out.string() + "'\n");
    PlayerProcess player;
    ASSERT_TRUE(player.start(script, {"-f", "a b\"c $HOME;`x`", "/x/y z.mp3"}));
    for (int i = 0; i < 500 && !fs::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, "[-f]\n[a b\"c $HOME;`x`]\n[/x/y z.mp3]\n");
}

TEST_F(PlayerProcessTest, ProgramInheritsOnlyItsStandardDescriptors)
{
    // A descriptor of ours opened without O_CLOEXEC must not reach the player.
    const int leaky = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(leaky, 0);
    PlayerProcess player;
    ASSERT_TRUE(player.start("/bin/sleep", {"30"}));
    // Read the table once it has settled: a sanitizer's stand-in for posix_spawn may
    // return right after the fork, and while the dynamic loader maps the program's
    // libraries (more of them under LD_PRELOAD) it holds each one open for a moment.
    // A descriptor that leaked to the player stays, so it is still seen at the end.
    const std::set<std::string> standard{"0", "1", "2"};
    const auto fds = fs::path("/proc") / std::to_string(player.processId()) / "fd";
    std::set<std::string> seen;
    for (int i = 0; i < 500; ++i)
    {
        seen.clear();
        for (const auto& entry : fs::directory_iterator(fds))
            seen.insert(entry.path().filename().string());
        if (seen == standard)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(seen, standard);
    // Standard output and error are pipes (never read), not our own.
    EXPECT_TRUE(fs::is_fifo(fds / "1"));
    EXPECT_TRUE(fs::is_fifo(fds / "2"));
    player.terminate();
    ::close(leaky);
}

TEST_F(PlayerProcessTest, MissingProgramIsNotStarted)
{
    PlayerProcess player;
    EXPECT_FALSE(player.start((folder / "none").string(), {"-f"}));
    EXPECT_FALSE(player.isRunning());
    EXPECT_FALSE(player.start("", {}));
}

/** Sets PATH for one test and restores it. */
class PathOverride
{
public:
    explicit PathOverride(const std::string& value)
    {
        if (const char* old = std::getenv("PATH"))
            saved = old;
        ::setenv("PATH", value.c_str(), 1);
    }
    ~PathOverride() { ::setenv("PATH", saved.c_str(), 1); }

private:
    std::string saved;
};

TEST_F(PlayerProcessTest, FindPlayerPrefersExecutableCrownThenMpg123OnPath)
{
    fs::create_directories(folder / "program");
    fs::create_directories(folder / "bin");
    const auto program = (folder / "program").string();
    PathOverride path("relative:" + (folder / "empty").string() + ":" + (folder / "bin").string());

    EXPECT_EQ(PlayerProcess::findPlayer(program), "");
    const auto mpg123 = writeScript("bin/mpg123", "");
    EXPECT_EQ(PlayerProcess::findPlayer(program), mpg123);
    // A crown that is not executable, or a folder, does not count.
    std::ofstream(folder / "program/crown") << "";
    EXPECT_EQ(PlayerProcess::findPlayer(program), mpg123);
    fs::permissions(folder / "program/crown", fs::perms::owner_all);
    EXPECT_EQ(PlayerProcess::findPlayer(program), (folder / "program/crown").string());
    fs::remove(folder / "program/crown");
    fs::create_directories(folder / "program/crown");
    EXPECT_EQ(PlayerProcess::findPlayer(program), mpg123);
}

} // namespace
