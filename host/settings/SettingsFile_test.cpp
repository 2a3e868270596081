/*
 * Runs SettingsFile against a real file in a temporary folder, from defaults with no file, through
 * writing and reading back, to the exact text on disk. The fixture starts without any folder, so
 * tests that write must call createFolder() first. The last test uses the default constructor and
 * looks only at the path, leaving the program's own settings alone.
 */
#include "settings/SettingsFile.h"

#include "platform/DataPath.h"
#include "platform/ProgramFolder.h"

#include <gtest/gtest.h>

using sonaro::IniKeys;
using sonaro::SettingsFile;

namespace
{
class SettingsFileTest : public testing::Test
{
protected:
    void TearDown() override { folder.deleteRecursively(); }

    // createTempFile() only picks an unused name and creates nothing. This member must stay ahead
    // of settings, whose initialiser uses it.
    juce::File folder = juce::File::createTempFile("settings");
    SettingsFile settings{folder.getChildFile("setting/set.ini").getFullPathName()};
};
} // namespace

TEST_F(SettingsFileTest, FreshProgramReadsTheDefaults)
{
    EXPECT_EQ(settings.getInt(IniKeys::AssistSoundVolume), 1000);
    EXPECT_EQ(settings.getInt(IniKeys::AssistSoundKeySwitch), 1);
    EXPECT_EQ(settings.getInt(IniKeys::MusicVol), 70);
    EXPECT_EQ(settings.getInt(IniKeys::MicVol), 100);
    EXPECT_EQ(settings.getInt(IniKeys::MonitorVol), 80);
    EXPECT_EQ(settings.getInt(IniKeys::NotMixVol), 70);
    EXPECT_EQ(settings.getInt(IniKeys::RecVol), 90);
    EXPECT_EQ(settings.getInt(IniKeys::SampleRate), 48000);
    EXPECT_EQ(settings.getInt(IniKeys::BufferSize), 3);
    // String keys have no default of their own and read as empty.
    EXPECT_EQ(settings.getString(IniKeys::AssistSoundDevice), "");
}

TEST_F(SettingsFileTest, WritesNeedTheSettingFolderWhichCreateFolderMakes)
{
    // Neither the temporary folder nor "setting" exists yet, so the write fails and the default is
    // still read.
    EXPECT_FALSE(settings.setInt(IniKeys::MusicVol, 55));
    EXPECT_EQ(settings.getInt(IniKeys::MusicVol), 70);

    ASSERT_TRUE(settings.createFolder());
    ASSERT_TRUE(settings.createFolder()) << "an existing folder is fine";
    ASSERT_TRUE(settings.setInt(IniKeys::MusicVol, 55));
    ASSERT_TRUE(settings.setBool(IniKeys::AssistSoundKeySwitch, false));
    ASSERT_TRUE(settings.setString(IniKeys::AssistSoundDevice, juce::CharPointer_UTF8("扬声器")));
    ASSERT_TRUE(settings.setString(IniKeys::lasteffect, juce::CharPointer_UTF8("默认")));

    EXPECT_EQ(settings.getInt(IniKeys::MusicVol), 55);
    // The default is 1, so reading 0 shows that the stored value was used.
    EXPECT_EQ(settings.getInt(IniKeys::AssistSoundKeySwitch), 0);
    EXPECT_EQ(settings.getString(IniKeys::AssistSoundDevice), juce::CharPointer_UTF8("扬声器"));
    // Fixes the layout byte for byte: CRLF line ends, keys in the order first written, and an
    // empty line before the next section.
    EXPECT_EQ(
        juce::File(settings.path()).loadFileAsString(),
        juce::String(juce::CharPointer_UTF8("[set]\r\nMusicVol=55\r\nAssistSoundKeySwitch=0\r\n"
                                            "AssistSoundDevice=扬声器\r\n\r\n[effect]\r\n"
                                            "lasteffect=默认\r\n")));
}

TEST_F(SettingsFileTest, StringsAreCutToTheReadersBuffer)
{
    ASSERT_TRUE(settings.createFolder());
    ASSERT_TRUE(settings.setString(
        IniKeys::DefaultInternalPlayDevice,
        juce::String::repeatedString(juce::String(juce::CharPointer_UTF8("设")), 600)));
    // One place of the buffer is kept for the terminator, so 512 gives 511. The character takes
    // three bytes in UTF-8; a cut counted in bytes would leave only about 170 of them.
    EXPECT_EQ(settings.getString(IniKeys::DefaultInternalPlayDevice).length(), 511);
    EXPECT_EQ(settings.getString(IniKeys::DefaultInternalPlayDevice, 500).length(), 499);
}

TEST_F(SettingsFileTest, CreateFolderFailsWhereAFileIsInTheWay)
{
    // The parent must exist before a file named "setting" can be put where the folder should go.
    ASSERT_TRUE(folder.createDirectory());
    ASSERT_TRUE(folder.getChildFile("setting").replaceWithText("not a folder"));
    EXPECT_FALSE(settings.createFolder());
}

TEST(SettingsFile, DefaultsToTheProgramFoldersSetIni)
{
    EXPECT_EQ(SettingsFile().path(),
              juce::String(sonaro::ProgramFolder::pathFor(sonaro::DataPath::setIni)));
    // Spells out the location without ProgramFolder, so a wrong result there cannot satisfy both
    // checks.
    EXPECT_EQ(SettingsFile().path(),
              juce::File::getSpecialLocation(juce::File::currentExecutableFile)
                      .getParentDirectory()
                      .getFullPathName() +
                  "/setting/set.ini");
}
