#include "platform/PrivateProfile.h"

#include "common/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <vector>

using sonaro::PrivateProfile;
namespace fs = std::filesystem;

namespace
{
class PrivateProfileTest : public testing::Test
{
protected:
    std::string ini() const { return folder / "set.ini"; }

    void writeFile(const std::string& bytes) { std::ofstream(ini(), std::ios::binary) << bytes; }
    std::string readFile() const
    {
        std::ifstream in(ini(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    Tessera::Platform::TemporaryFolder folder;
};
} // namespace

TEST_F(PrivateProfileTest, MissingFileGivesTheDefaults)
{
    EXPECT_EQ(PrivateProfile::getInt("set", "AssistSoundVolume", 1000, ini()), 1000);
    EXPECT_EQ(PrivateProfile::getString("set", "AssistSoundDevice", "", ini()), "");
    EXPECT_EQ(PrivateProfile::getString("set", "X", "fallback", ini()), "fallback");
    EXPECT_FALSE(fs::exists(ini())) << "reading never creates the file";
}

TEST_F(PrivateProfileTest, WriteCreatesTheFileAndEveryWriteIsSeenByTheNextRead)
{
    ASSERT_TRUE(PrivateProfile::writeString("set", "MusicVol", "55", ini()));
    EXPECT_EQ(readFile(), "[set]\r\nMusicVol=55\r\n");
    EXPECT_EQ(PrivateProfile::getInt("set", "MusicVol", 70, ini()), 55);

    // Someone else changes the file: no cached copy hides it.
    writeFile("[set]\nMusicVol=12\n");
    EXPECT_EQ(PrivateProfile::getInt("set", "musicvol", 70, ini()), 12);
    ASSERT_TRUE(PrivateProfile::writeString("effect", "lasteffect", "默认", ini()));
    EXPECT_EQ(PrivateProfile::getString("EFFECT", "LastEffect", "", ini()), "默认");
    EXPECT_EQ(PrivateProfile::getInt("set", "MusicVol", 70, ini()), 12);
}

TEST_F(PrivateProfileTest, WriteIntoAMissingFolderFailsAndCreatesNothing)
{
    const std::string path = folder / "setting/set.ini";
    EXPECT_FALSE(PrivateProfile::writeString("set", "MusicVol", "1", path));
    EXPECT_FALSE(fs::exists(folder / "setting"));
}

TEST_F(PrivateProfileTest, StringsAreCutToTheBufferLessOne)
{
    const std::string longValue(600, 'v');
    ASSERT_TRUE(PrivateProfile::writeString("set", "AssistSoundDevice", longValue, ini()));
    EXPECT_EQ(PrivateProfile::getString("set", "AssistSoundDevice", "", ini()),
              std::string(511, 'v'));
    EXPECT_EQ(PrivateProfile::getString("set", "AssistSoundDevice", "", ini(), 500),
              std::string(499, 'v'));
    EXPECT_EQ(PrivateProfile::getString("set", "Missing", std::string(600, 'd'), ini()),
              std::string(511, 'd'));
    EXPECT_EQ(readFile(), "[set]\r\nAssistSoundDevice=" + longValue + "\r\n")
        << "the file keeps the whole value";
}

TEST_F(PrivateProfileTest, NastyFilesGiveDefaultsOrStoredValuesAndStayWritable)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        int expectedVolume;
    };
    const std::string binary = []
    {
        std::string b;
        for (int i = 0; i < 4096; ++i)
            b += char((i * 7919) & 0xFF);
        return b;
    }();
    const std::vector<Case> cases = {
        {"binary bytes", binary, 1000},
        {"binary with a good key", binary + "\n[set]\nAssistSoundVolume=300\n" + binary, 300},
        {"overlong lines",
         std::string(1 << 20, 'x') + "\n[set]\nAssistSoundVolume=300" + std::string(300000, 'x'),
         300},
        {"xml",
         "<?xml version=\"1.0\"?><settings><AssistSoundVolume>5</AssistSoundVolume>"
         "</settings>",
         1000},
        {"not a number", "[set]\nAssistSoundVolume=loud\n", 0},
        {"empty value", "[set]\nAssistSoundVolume=\n", 1000},
    };
    for (const Case& c : cases)
    {
        writeFile(c.bytes);
        EXPECT_EQ(PrivateProfile::getInt("set", "AssistSoundVolume", 1000, ini()), c.expectedVolume)
            << c.what;
        EXPECT_EQ(PrivateProfile::getString("set", "AssistSoundDevice", "", ini()), "") << c.what;
        ASSERT_TRUE(PrivateProfile::writeString("set", "AssistSoundDevice", "dev", ini()))
            << c.what;
        EXPECT_EQ(PrivateProfile::getString("set", "AssistSoundDevice", "", ini()), "dev")
            << c.what;
        EXPECT_EQ(PrivateProfile::getInt("set", "AssistSoundVolume", 1000, ini()), c.expectedVolume)
            << c.what << ": other keys survive the write";
    }
}

TEST_F(PrivateProfileTest, OversizedFileGivesDefaultsAndIsNeverOverwritten)
{
    const std::string huge = "[set]\nMusicVol=5\n" + std::string(PrivateProfile::maxFileBytes, ';');
    writeFile(huge);
    EXPECT_EQ(PrivateProfile::getInt("set", "MusicVol", 70, ini()), 70);
    EXPECT_FALSE(PrivateProfile::writeString("set", "MusicVol", "1", ini()));
    EXPECT_EQ(fs::file_size(ini()), huge.size());
}

TEST_F(PrivateProfileTest, AFolderInPlaceOfTheFileGivesDefaults)
{
    fs::create_directory(ini());
    EXPECT_EQ(PrivateProfile::getInt("set", "MusicVol", 70, ini()), 70);
    EXPECT_FALSE(PrivateProfile::writeString("set", "MusicVol", "1", ini()));
}

TEST_F(PrivateProfileTest, WriteKeepsTheFilesPermissionsAndLeavesNoTemporaryFiles)
{
    writeFile("[set]\nA=1\n");
    fs::permissions(ini(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(PrivateProfile::writeString("set", "A", "2", ini()));
    EXPECT_EQ(fs::status(ini()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST_F(PrivateProfileTest, WritesFromManyThreadsAreAllKept)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back(
            [this, t]
            {
                for (int i = 0; i < 20; ++i)
                    PrivateProfile::writeString("set", "K" + std::to_string(t), std::to_string(i),
                                                ini());
            });
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(PrivateProfile::getInt("set", "K" + std::to_string(t), -1, ini()), 19);
}
