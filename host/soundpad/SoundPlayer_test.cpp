/*
 * Tests the sound player with real child processes: a shell script takes the place of the player
 * program and leaves a file with its process id and arguments at each start. The tests play
 * sounds, wait for those files and look the recorded ids up under /proc to see which processes
 * still run. The fixture changes PATH for the whole test process and puts it back afterwards, so
 * its tests must not run side by side in one process.
 */
#include "soundpad/SoundPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using sonaro::SoundPlayer;

TEST(SoundPlayerArguments, VolumeScalesToUnityGainAtOneThousand)
{
    // Only the argument list is built here, so the file need not exist. The space in its name
    // shows that the path stays one argument without quoting.
    const juce::File mp3("/lib/sound/掌声/鼓 掌.mp3");
    // volume × 32768 / 1000, rounded down.
    const std::pair<int, const char*> cases[] = {
        {1000, "32768"}, {500, "16384"}, {10, "327"}, {1, "32"}, {0, "0"}};
    // For a volume of 10 the product is 327680, and the integer division by 1000 turns 327.68 into
    // 327.
    for (const auto& [volume, value] : cases)
        EXPECT_EQ(SoundPlayer::arguments(mp3, volume),
                  juce::StringArray({"-f", value, "/lib/sound/掌声/鼓 掌.mp3"}))
            << volume;
}

/** A program folder whose "crown" is a script that records each start (its
    process id, then its arguments, one a line) in a file of its own and then
    keeps running until it is ended. PATH points at an empty folder, so no
    installed mpg123 is found. */
class SoundPlayerTest : public testing::Test
{
protected:
    SoundPlayerTest()
    {
        root.createDirectory();
        programFolder.createDirectory();
        runs.createDirectory();
        bin.createDirectory();
        // The old value is copied before setenv runs, because setenv may invalidate the pointer
        // that getenv returned.
        if (const char* old = std::getenv("PATH"))
            savedPath = old;
        ::setenv("PATH", bin.getFullPathName().toRawUTF8(), 1);
    }
    ~SoundPlayerTest() override
    {
        ::setenv("PATH", savedPath.c_str(), 1);
        // The player of the test body is destroyed before the fixture, so its process has been
        // told to end before its script and records are deleted.
        root.deleteRecursively();
    }

    /** A player script at file that records its start and then runs for a
        while (or ends at once). */
    void writeRecordingPlayer(const juce::File& file, bool keepRunning) const
    {
        const juce::String dir = runs.getFullPathName();
        // The record is written under a .tmp name and then renamed, so a reader looking for *.run
        // never sees half a record. "exec" lets sleep take over the shell's process id: the
        // recorded id stays that of the running player, and ending it leaves no sleep behind. The
        // commands have full paths because PATH leads to a folder without them.
        file.replaceWithText("#!/bin/sh\n"
                             "printf '%s\\n' \"$$\" \"$@\" > \"" +
                                 dir + "/$$.tmp\"\n" + "/bin/mv \"" + dir + "/$$.tmp\" \"" + dir +
                                 "/$$.run\"\n" + (keepRunning ? "exec /bin/sleep 30\n" : ""),
                             false, false, "\n"); // JUCE writes "\r\n" line ends otherwise
        file.setExecutePermission(true);
    }

    void installCrown() const { writeRecordingPlayer(programFolder.getChildFile("crown"), true); }

    /** The recorded starts, each as its lines (process id, then arguments). */
    std::vector<juce::StringArray> recordedRuns() const
    {
        std::vector<juce::StringArray> result;
        // Nothing sorts the files by start time, so with several runs the first entry need not be
        // the oldest. trimEnd drops the final line break, which would otherwise add an empty line
        // to the run.
        for (const auto& f : runs.findChildFiles(juce::File::findFiles, false, "*.run"))
            result.push_back(juce::StringArray::fromLines(f.loadFileAsString().trimEnd()));
        return result;
    }

    /** The recorded starts once there are at least count of them (up to 5 s). */
    std::vector<juce::StringArray> waitForRuns(size_t count) const
    {
        for (int i = 0; i < 500; ++i)
        {
            auto result = recordedRuns();
            if (result.size() >= count)
                return result;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // After 500 waits of 10 ms the caller gets whatever is there, perhaps too few runs, so the
        // tests check the size before they use an entry.
        return recordedRuns();
    }

    static pid_t pidOf(const juce::StringArray& run) { return run[0].getIntValue(); }

    /** True while a process runs (a zombie has ended). */
    static bool isRunning(pid_t pid)
    {
        // A process that is gone has no stat file; the text is then empty, no parenthesis is found
        // and the result is false.
        const juce::String stat =
            juce::File("/proc/" + juce::String(pid) + "/stat").loadFileAsString();
        // The line looks like "123 (sleep) S 1 ...". The program name may itself hold a
        // parenthesis, so the last one is searched for; the state letter stands two characters
        // after it.
        const int close = stat.lastIndexOfChar(')');
        return close > 0 && stat[close + 2] != 'Z';
    }

    int runningCount() const
    {
        int running = 0;
        for (const auto& run : recordedRuns())
            running += isRunning(pidOf(run)) ? 1 : 0;
        return running;
    }

    // Counts the entries of /proc/self/fd, which are symbolic links. The iterator's own descriptor
    // on that folder is counted as well, but equally in each call, so only differences between two
    // counts mean anything.
    static int openDescriptors()
    {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd"))
            n += e.is_symlink() ? 1 : 0;
        return n;
    }

    // Must stay the first of these members, since the folders below are built from it in
    // declaration order. createTempFile only picks an unused name; the constructor makes the
    // folder.
    const juce::File root = juce::File::createTempFile("sonaro-player");
    const juce::File programFolder = root.getChildFile("program");
    const juce::File runs = root.getChildFile("runs");
    const juce::File bin = root.getChildFile("bin");
    // This file is never created: the script records the path and does not open it.
    const juce::File mp3 = programFolder.getChildFile("sound/掌声/鼓 掌.mp3");
    std::string savedPath;
};

TEST_F(SoundPlayerTest, StartsCrownOfTheProgramFolderWithVolumeAndFullPath)
{
    installCrown();
    SoundPlayer player(programFolder);
    player.play(mp3, 500);
    const auto started = waitForRuns(1);
    ASSERT_EQ(started.size(), 1u);
    // The process id is known only at run time, so it is taken from the record itself and only the
    // arguments are really compared.
    EXPECT_EQ(started[0].joinIntoString("|"), started[0][0] + "|-f|16384|" + mp3.getFullPathName());
    EXPECT_TRUE(player.isPlaying());
}

TEST_F(SoundPlayerTest, SecondSoundEndsTheFirst)
{
    installCrown();
    SoundPlayer player(programFolder);
    player.play(mp3, 1000);
    const auto first = waitForRuns(1);
    ASSERT_EQ(first.size(), 1u);
    player.play(mp3.getSiblingFile("b.mp3"), 1000);
    // Checked without waiting: by the time play() returns, the earlier process must already have
    // ended.
    EXPECT_FALSE(isRunning(pidOf(first[0]))) << "the first player still runs";
    ASSERT_EQ(waitForRuns(2).size(), 2u);
    EXPECT_EQ(runningCount(), 1);
}

TEST_F(SoundPlayerTest, StopAndDestructionEndThePlayer)
{
    installCrown();
    pid_t pid = 0;
    {
        SoundPlayer player(programFolder);
        player.play(mp3, 1000);
        ASSERT_EQ(waitForRuns(1).size(), 1u);
        player.stop();
        EXPECT_FALSE(player.isPlaying());
        EXPECT_EQ(runningCount(), 0);

        player.play(mp3, 1000);
        const auto started = waitForRuns(2);
        ASSERT_EQ(started.size(), 2u);
        EXPECT_EQ(runningCount(), 1);
        // The records have no order by start, so the second player is recognised as the one still
        // running.
        for (const auto& run : started)
            if (isRunning(pidOf(run)))
                pid = pidOf(run);
    }
    // Without this check an id of 0 would let the next one pass, as /proc has no process 0.
    ASSERT_NE(pid, 0);
    EXPECT_FALSE(isRunning(pid));
}

TEST_F(SoundPlayerTest, MissingPlayerDoesNothingAndTheNextPlayFindsANewOne)
{
    SoundPlayer player(programFolder);
    player.play(mp3, 1000);
    EXPECT_FALSE(player.isPlaying());
    // The same player object is used again, which shows that the failed lookup was not remembered.
    installCrown();
    player.play(mp3, 10);
    const auto started = waitForRuns(1);
    ASSERT_EQ(started.size(), 1u);
    // A run's lines are the process id, "-f", the scaled volume and the path, so index 2 is the
    // volume.
    EXPECT_EQ(started[0][2], "327");
}

TEST_F(SoundPlayerTest, UsesMpg123OnThePathWhenThereIsNoCrown)
{
    // This script ends at once, so the test checks what it recorded and not whether it still runs.
    writeRecordingPlayer(bin.getChildFile("mpg123"), false);
    SoundPlayer player(programFolder);
    player.play(mp3, 0);
    const auto started = waitForRuns(1);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].joinIntoString("|"), started[0][0] + "|-f|0|" + mp3.getFullPathName());
}

TEST_F(SoundPlayerTest, ManyPlaysLeaveNoDescriptorsOrProcessesBehind)
{
    installCrown();
    const int before = openDescriptors();
    {
        SoundPlayer player(programFolder);
        // With 60 starts, even one descriptor lost at each start would show clearly in the count.
        for (int i = 0; i < 60; ++i)
            player.play(mp3, 1000);
        EXPECT_EQ(openDescriptors(), before + 2) << "only the running player's two pipes";
    }
    EXPECT_EQ(openDescriptors(), before);
    // A start that was ended before it wrote its record is not seen here; the count covers the
    // recorded ones.
    EXPECT_EQ(runningCount(), 0);
}

TEST_F(SoundPlayerTest, PlaysFromTwoThreadsNeverLeaveTwoPlayersRunning)
{
    installCrown();
    SoundPlayer player(programFolder);
    auto playMany = [&]
    {
        for (int i = 0; i < 15; ++i)
            player.play(mp3, 1000);
    };
    std::thread a(playMany), b(playMany);
    a.join();
    b.join();
    // Each start ended the one before; the last may still be recording itself.
    int running = 0, mostRunning = 0;
    // Polls for up to 5 seconds until the last start has recorded itself. mostRunning keeps the
    // highest count seen, so a moment with two players fails the test even when one of them ends
    // soon after.
    for (int i = 0; i < 500 && running != 1; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        running = runningCount();
        mostRunning = std::max(mostRunning, running);
    }
    EXPECT_EQ(running, 1);
    EXPECT_LE(mostRunning, 1);
    EXPECT_TRUE(player.isPlaying());
}

} // namespace
