/*
 * Runs the library against real folders in the temporary directory, with a fresh tree for each
 * test. The fixture builds program/sound as the root and a sibling folder with one known file, so
 * that a path escaping the root would show up as a change there. Ordering tests use either a table
 * of creation times or the times of the file system. Many tests also feed in refused names and
 * then check that the disk is as it was.
 */
#include "soundpad/SoundLibrary.h"
#include "settings/Utf8.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>
#include <unistd.h>

namespace sonaro
{
namespace
{

// One day is 86,400,000 ms. The 64-bit type matters because 30 days, 2,592,000,000 ms, no longer
// fit a signed 32-bit integer.
constexpr std::int64_t dayMs = 24LL * 60 * 60 * 1000;

/** A program folder in the temporary folder with its "sound" library, and
    a folder "outside" beside it that no operation may touch. */
class SoundLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The random part of the name keeps parallel or repeated runs apart. The folder itself
        // appears when createDirectory makes the root and its missing parents.
        base = juce::File::getSpecialLocation(juce::File::tempDirectory)
                   .getNonexistentChildFile("sound-library-test-" + juce::Uuid().toString(), "");
        root = base.getChildFile("program").getChildFile("sound");
        outside = base.getChildFile("outside");
        ASSERT_TRUE(root.createDirectory().wasOk());
        ASSERT_TRUE(outside.createDirectory().wasOk());
        ASSERT_TRUE(outside.getChildFile("victim.mp3").replaceWithText("keep"));
    }
    // deleteRecursively does not follow links by default, so links left by a test are only
    // unlinked.
    void TearDown() override { base.deleteRecursively(); }

    /** Creation times taken from the table (unknown files: 0). */
    SoundLibrary libraryWithTimes() const
    {
        // The function captures the fixture and reads the table at listing time, so a library made
        // here must not outlive the test.
        return SoundLibrary(root,
                            [this](const juce::File& f)
                            {
                                const auto it = times.find(f.getFileName());
                                return it == times.end() ? std::int64_t{0} : it->second;
                            });
    }

    juce::File makeCategory(const juce::String& name) const
    {
        const juce::File folder = root.getChildFile(name);
        EXPECT_TRUE(folder.createDirectory().wasOk());
        return folder;
    }
    // The category folder has to exist already; the tests create it first.
    juce::File makeSound(const juce::String& category, const juce::String& file,
                         const juce::String& content = "mp3") const
    {
        const juce::File f = root.getChildFile(category).getChildFile(file);
        EXPECT_TRUE(f.replaceWithText(content));
        return f;
    }
    // The content shows that the file was neither deleted nor overwritten, and the count of one
    // shows that nothing was added beside it.
    bool outsideIntact() const
    {
        return outside.getChildFile("victim.mp3").loadFileAsString() == "keep" &&
               outside.getNumberOfChildFiles(juce::File::findFilesAndDirectories) == 1;
    }

    juce::File base, root, outside;
    // Keyed by the bare file name with its extension, not by path, so equal names in two folders
    // would share one time.
    std::map<juce::String, std::int64_t> times;
};

TEST_F(SoundLibraryTest, CategoriesAreListedOldestFirstWhateverTheirNames)
{
    for (const char* name : {"a", "b", "c", "d"})
        makeCategory(name);
    // The times give d first, then b and c together 5 ms later, and a 30 days later. Sorting by
    // name alone would give a, b, c, d.
    const std::int64_t now = 1700000000000;
    times = {{"d", now}, {"a", now + 30 * dayMs}, {"c", now + 5}, {"b", now + 5}};

    // Equal times (b, c) come by name.
    EXPECT_EQ(libraryWithTimes().listCategories(), juce::StringArray({"d", "b", "c", "a"}));
}

// Uses the real file system times. The names are created in reverse alphabetical order, so falling
// back to sorting by name would give a, m, z and fail.
TEST_F(SoundLibraryTest, CategoriesCreatedOneAfterAnotherOnDiskKeepThatOrder)
{
    SoundLibrary library(root);
    for (const char* name : {"z", "m", "a"})
    {
        ASSERT_EQ(library.addCategory(name), SoundLibrary::AddResult::created);
        // The pause keeps the creation times apart; equal times would be sorted by name.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(library.listCategories(), juce::StringArray({"z", "m", "a"}));
}

TEST_F(SoundLibraryTest, MissingRootListsNothing)
{
    EXPECT_TRUE(SoundLibrary(base.getChildFile("none")).listCategories().isEmpty());
}

TEST_F(SoundLibraryTest, AddCategoryCreatesRefusesExistingAndInvalidNames)
{
    SoundLibrary library(root);
    EXPECT_EQ(library.addCategory(utf8("掌声")), SoundLibrary::AddResult::created);
    EXPECT_TRUE(root.getChildFile(utf8("掌声")).isDirectory());
    EXPECT_EQ(library.addCategory(utf8("掌声")), SoundLibrary::AddResult::exists);

    // Covers the separate reasons for refusal: empty, dots only, either slash, a control character
    // (tab is one) and a leading "~".
    for (const char* name : {"", ".", "..", "...", "a/b", "../outside", "/tmp", "a\\b", "a\x01",
                             "tab\there", "~", "~root"})
    {
        EXPECT_EQ(library.addCategory(name), SoundLibrary::AddResult::invalidName) << name;
    }
    // Only the one valid category may be in the root, and only "program" and "outside" in the
    // base, so no refused name left a folder behind.
    EXPECT_EQ(root.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
    EXPECT_EQ(base.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 2);
    EXPECT_TRUE(outsideIntact());
}

TEST_F(SoundLibraryTest, AddCategoryCreatesAMissingRoot)
{
    // Neither "fresh" nor "sound" exists yet, so three folders are created by one call.
    SoundLibrary library(base.getChildFile("fresh").getChildFile("sound"));
    EXPECT_EQ(library.addCategory("x"), SoundLibrary::AddResult::created);
    EXPECT_TRUE(base.getChildFile("fresh/sound/x").isDirectory());
}

TEST_F(SoundLibraryTest, RenamedNameReplacesTheNineCharactersAfterTrimming)
{
    EXPECT_EQ(SoundLibrary::renamedCategoryName("  a/b:c \t"), "a-b-c");
    // Nine characters give nine dashes, and the "x" shows that other characters stay.
    EXPECT_EQ(SoundLibrary::renamedCategoryName("?*:\"<>\\/|x"), "---------x");
    EXPECT_EQ(SoundLibrary::renamedCategoryName(utf8("鼓掌")), utf8("鼓掌"));
}

TEST_F(SoundLibraryTest, RenameCategoryMovesTheFolder)
{
    makeCategory("old");
    makeSound("old", "s.mp3");
    makeCategory("busy");
    // A plain file in the root, to show that a name is taken by files as well as by folders.
    root.getChildFile("file").replaceWithText("");
    SoundLibrary library(root);

    // The refused calls come first and must leave "old" in place, since the successful rename
    // below still needs it with its sound.
    EXPECT_EQ(library.renameCategory("old", "old"), SoundLibrary::RenameResult::unchanged);
    EXPECT_EQ(library.renameCategory("old", "busy"), SoundLibrary::RenameResult::taken);
    EXPECT_EQ(library.renameCategory("old", "file"), SoundLibrary::RenameResult::taken);
    EXPECT_EQ(library.renameCategory("missing", "new"), SoundLibrary::RenameResult::failed);
    for (const char* bad : {"..", "...", ".", "", "a\x01", "~"})
        EXPECT_EQ(library.renameCategory("old", bad), SoundLibrary::RenameResult::invalidName)
            << bad;
    EXPECT_EQ(library.renameCategory("..", "x"), SoundLibrary::RenameResult::invalidName);

    EXPECT_EQ(library.renameCategory("old", "a-b-c"), SoundLibrary::RenameResult::renamed);
    EXPECT_TRUE(root.getChildFile("a-b-c/s.mp3").existsAsFile());
    EXPECT_FALSE(root.getChildFile("old").exists());
    EXPECT_TRUE(outsideIntact());
}

// Expects the ".wav" file and the one in the sub-folder too, both reduced to category and stem.
TEST_F(SoundLibraryTest, SoundPathsUnderFindsEveryFileRecursively)
{
    makeCategory("c");
    makeSound("c", "one.mp3");
    makeSound("c", "two.wav");
    root.getChildFile("c/sub").createDirectory();
    makeSound("c", "sub/three.mp3");

    juce::StringArray paths = SoundLibrary(root).soundPathsUnder("c");
    // The order of a recursive search is not fixed, so the paths are sorted before they are
    // compared.
    paths.sort(false);
    EXPECT_EQ(paths, juce::StringArray({"c\\one", "c\\three", "c\\two"}));
    EXPECT_TRUE(SoundLibrary(root).soundPathsUnder("..").isEmpty());
}

TEST_F(SoundLibraryTest, DeleteCategoryRemovesTheFolderButNeverFollowsLinksOut)
{
    makeCategory("c");
    makeSound("c", "one.mp3");
    root.getChildFile("c/sub").createDirectory();
    // Two links point at the outside folder: one deep inside a category, the other standing as a
    // category itself. Following either would delete the known file.
    ASSERT_EQ(symlink(outside.getFullPathName().toRawUTF8(),
                      root.getChildFile("c/sub/link").getFullPathName().toRawUTF8()),
              0);
    ASSERT_EQ(symlink(outside.getFullPathName().toRawUTF8(),
                      root.getChildFile("linked").getFullPathName().toRawUTF8()),
              0);
    SoundLibrary library(root);

    EXPECT_TRUE(library.deleteCategory("c"));
    EXPECT_FALSE(root.getChildFile("c").exists());
    EXPECT_TRUE(library.deleteCategory("linked"));
    // Asks for the link itself, because exists() would look at its target.
    EXPECT_FALSE(root.getChildFile("linked").isSymbolicLink());
    EXPECT_TRUE(outsideIntact());

    // Joined to the root unchecked, "." would be the library itself and ".." the program folder.
    // Both must still be there afterwards.
    for (const char* bad : {"..", ".", "", "~", "../outside", "/"})
        EXPECT_FALSE(library.deleteCategory(bad)) << bad;
    EXPECT_TRUE(root.isDirectory());
    EXPECT_TRUE(outsideIntact());
}

TEST_F(SoundLibraryTest, ImportNumbersCopiesAndKeepsTheSource)
{
    makeCategory("c");
    const juce::File source = base.getChildFile("a.mp3");
    source.replaceWithText("sound");
    SoundLibrary library(root);

    // Each pass imports the same source again and finds one more name taken, so the numbering
    // starts at 2 and goes up by one.
    for (const char* expected : {"a.mp3", "a2.mp3", "a3.mp3"})
    {
        const auto written = library.importFiles({source}, "c");
        ASSERT_EQ(written.size(), 1);
        EXPECT_EQ(written[0], root.getChildFile("c").getChildFile(expected));
        EXPECT_EQ(written[0].loadFileAsString(), "sound");
    }
    EXPECT_TRUE(source.existsAsFile());
}

TEST_F(SoundLibraryTest, ImportSkipsFailuresAndRefusesUnsafeTargets)
{
    makeCategory("c");
    const juce::File good = base.getChildFile("b.mp3");
    good.replaceWithText("x");
    const juce::File missing = base.getChildFile("missing.mp3");
    // On POSIX systems a backslash is an ordinary character in a file name, but in a sound path it
    // separates category from name, so this file must be skipped.
    const juce::File backslash = base.getChildFile("x\\y.mp3");
    backslash.replaceWithText("x");
    SoundLibrary library(root);

    // The good file comes last, to show that the two skipped ones do not end the import.
    const auto written = library.importFiles({missing, backslash, good}, "c");
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written[0].getFileName(), "b.mp3");
    EXPECT_TRUE(library.importFiles({good}, "..").isEmpty());
    // Importing does not create a missing category.
    EXPECT_TRUE(library.importFiles({good}, "nonexistent").isEmpty());
    EXPECT_TRUE(outsideIntact());
}

TEST_F(SoundLibraryTest, SoundsAreListedOldestFirstWithoutExtension)
{
    makeCategory("c");
    makeSound("c", "late.mp3");
    makeSound("c", "early.mp3");
    makeSound("c", "same1.mp3");
    makeSound("c", "same0.mp3");
    makeSound("c", "other.wav");
    // A folder with the sound extension, which must not be listed as a sound.
    root.getChildFile("c/dir.mp3").createDirectory();
    root.getChildFile("c/sub").createDirectory();
    makeSound("c", "sub/deep.mp3");
    // The two sounds at time 5 come first, ordered by name, then one day, then two days. Files not
    // in the table get time 0, so one listed by mistake would appear at the front.
    times = {{"late.mp3", 2 * dayMs}, {"early.mp3", dayMs}, {"same1.mp3", 5}, {"same0.mp3", 5}};

    EXPECT_EQ(libraryWithTimes().listSounds("c"),
              juce::StringArray({"same0", "same1", "early", "late"}));
    EXPECT_TRUE(libraryWithTimes().listSounds("..").isEmpty());
}

// No category is created here: these calls only build paths and do not need the files to exist.
TEST_F(SoundLibraryTest, OnlySafeSoundPathsBecomeFilesInsideTheLibrary)
{
    SoundLibrary library(root);
    EXPECT_EQ(library.soundFile(utf8("掌声\\鼓掌")),
              juce::File(root.getFullPathName() + utf8("/掌声/鼓掌.mp3")));
    EXPECT_EQ(library.soundFile("~x\\y"), juce::File());
    EXPECT_EQ(library.playFile("c\\n.mp3"), juce::File(root.getFullPathName() + "/c/n.mp3"));

    // Each entry breaks one half of the path, through an empty half, dots, a slash, a second
    // backslash, a leading "~" or a control character, or has no backslash at all.
    for (const char* bad : {"..\\outside", "c\\..", "..\\..", "/etc\\passwd", "c\\a\\b", "c", "\\n",
                            "c\\", "~\\x", "c\\~", "c\\../../x", "", "c\\n\n"})
    {
        EXPECT_EQ(library.soundFile(bad), juce::File()) << bad;
        // With the extension added, playFile must cut back to the same text and refuse it for the
        // same reason.
        EXPECT_EQ(library.playFile(juce::String(bad) + ".mp3"), juce::File()) << bad;
    }
    // A missing extension and one in capitals are both refused, although "c\n" itself is a safe
    // path.
    EXPECT_EQ(library.playFile("c\\n"), juce::File());
    EXPECT_EQ(library.playFile("c\\n.MP3"), juce::File());
}

TEST_F(SoundLibraryTest, DeleteSoundDeletesOnlyInsideTheLibrary)
{
    makeCategory("c");
    const juce::File sound = makeSound("c", "s.mp3");
    SoundLibrary library(root);

    EXPECT_TRUE(library.deleteSound("c\\s"));
    EXPECT_FALSE(sound.exists());
    // The second deletion finds no file and must report false.
    EXPECT_FALSE(library.deleteSound("c\\s"));
    // program/sound/../../outside/victim.mp3 would be the victim.
    EXPECT_FALSE(library.deleteSound("..\\..\\outside\\victim"));
    EXPECT_FALSE(library.deleteSound("..\\victim"));
    EXPECT_TRUE(outsideIntact());
}

TEST_F(SoundLibraryTest, MoveSoundToAnotherCategory)
{
    makeCategory("from");
    makeCategory("to");
    makeSound("from", "s.mp3", "moving");
    makeSound("from", "t.mp3", "first");
    makeSound("to", "t.mp3", "second");
    SoundLibrary library(root);

    EXPECT_EQ(library.moveSound("from", "s", "to"), SoundLibrary::MoveResult::moved);
    EXPECT_EQ(root.getChildFile("to/s.mp3").loadFileAsString(), "moving");
    EXPECT_FALSE(root.getChildFile("from/s.mp3").exists());

    // A taken name must leave both files as they were, which the different contents prove.
    EXPECT_EQ(library.moveSound("from", "t", "to"), SoundLibrary::MoveResult::targetExists);
    EXPECT_EQ(root.getChildFile("to/t.mp3").loadFileAsString(), "second");
    EXPECT_EQ(root.getChildFile("from/t.mp3").loadFileAsString(), "first");

    EXPECT_EQ(library.moveSound("from", "missing", "to"), SoundLibrary::MoveResult::failed);
    EXPECT_EQ(library.moveSound("from", "t", "nowhere"), SoundLibrary::MoveResult::failed);
    EXPECT_EQ(library.moveSound("from", "t", ".."), SoundLibrary::MoveResult::failed);
    // The parts join to "..\outside\victim", which splits into ".." and the rest, so the category
    // is refused.
    EXPECT_EQ(library.moveSound("..", "outside\\victim", "to"), SoundLibrary::MoveResult::failed);
    EXPECT_TRUE(root.getChildFile("from/t.mp3").existsAsFile());
    // This is where the sound would have landed if ".." had been accepted as the target category.
    EXPECT_FALSE(base.getChildFile("program/t.mp3").exists());
    EXPECT_TRUE(outsideIntact());
}

} // namespace
} // namespace sonaro
