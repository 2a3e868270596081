/*
 * Checks path splitting, type changes and disk operations of CommonFileSpec against real files.
 * Tests of pure text need no fixture; those that touch the disk run in a temporary folder that is
 * also the current one, so relative paths and bare names can be tried as well. Tests that change
 * types register one of their own in the shared map and take it out again. Results pass through
 * outcome where a code may be thrown, and std::filesystem serves as the independent witness of
 * what happened on disk.
 */
#include "runtime/CommonFileSpec.h"

#include "common/TemporaryFolder.h"
#include "platform/testing/FileTimes.h"
#include "runtime/CommonFileTypeMap.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

namespace Tessera
{
namespace
{

namespace fs = std::filesystem;

/** The code an operation answers or throws. */
template <class Operation> CommonResult outcome(Operation operation)
{
    // Answered and thrown codes come out alike, so a test that cares which of the two happens must
    // call the operation directly.
    try
    {
        return operation();
    }
    catch (CommonResult thrown)
    {
        return thrown;
    }
}

/** A fresh temporary folder that is also the current folder while the test runs. */
class CommonFileSpecInFolder : public ::testing::Test
{
protected:
    void SetUp() override { fs::current_path(temp.path()); }
    // Runs before the members are destroyed, so the process has left the temporary folder by the
    // time temp goes away.
    void TearDown() override { fs::current_path(previous); }

    void writeFile(const std::string& path, const std::string& content = "x")
    {
        // The stream is a temporary, closed at the end of the statement, so the content is written
        // before the test goes on.
        std::ofstream(path, std::ios::binary) << content;
    }

    // Initialized while the fixture is constructed, before SetUp changes the current folder;
    // otherwise there would be nothing to return to.
    const fs::path previous = fs::current_path();
    Platform::TemporaryFolder temp;
};

TEST(CommonFileSpec, SplitsThePathIntoRootFolderNameAndExtension)
{
    // The rows cover the edges of the split: several dots, where only the last counts, a name that
    // starts with a dot, a separator at the end, which leaves the name empty, and paths without a
    // separator, where root and folder stay empty.
    const struct
    {
        const char* path;
        const char* root;
        const char* folder;
        const char* name;
        const char* extension;
    } cases[] = {
        {"C:/Presets/warm.tsf", "C:", "C:/Presets", "warm.tsf", "tsf"},
        {"/home/user/file.txt", "", "/home/user", "file.txt", "txt"},
        {"rel/sub/archive.tar.gz", "rel", "rel/sub", "archive.tar.gz", "gz"},
        {"/noext", "", "", "noext", ""},
        {"/x/.profile", "", "/x", ".profile", "profile"},
        {"/dir/", "", "/dir", "", ""},
        {"name.txt", "", "", "name.txt", "txt"},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases)
    {
        const CommonFileSpec spec(c.path);
        EXPECT_EQ(spec.getPath(), c.path);
        EXPECT_EQ(spec.getRoot(), c.root) << c.path;
        EXPECT_EQ(spec.getFolder(), c.folder) << c.path;
        EXPECT_EQ(spec.getName(), c.name) << c.path;
        EXPECT_EQ(spec.getExtension(), c.extension) << c.path;
    }
}

TEST(CommonFileSpec, TypeComesFromTheExtensionThroughTheSharedMap)
{
    EXPECT_EQ(CommonFileSpec("/a/notes.txt").getFileType(), fourCC("TEXT"));
    // The lookup ignores case. An extension the map does not know and a missing one both give type
    // 0.
    EXPECT_EQ(CommonFileSpec("/a/NOTES.TXT").getFileType(), fourCC("TEXT"));
    EXPECT_EQ(CommonFileSpec("/a/notes.zzq").getFileType(), 0u);
    EXPECT_EQ(CommonFileSpec("/a/notes").getFileType(), 0u);
}

class CommonFileSpecTypes : public ::testing::Test
{
protected:
    // The shared map outlives the test, so an entry left behind would be seen by later tests in
    // the same process.
    void SetUp() override { CommonFileTypeMap::shared().registerType(testType, "tst"); }
    void TearDown() override { CommonFileTypeMap::shared().removeType(testType); }

    static constexpr std::uint32_t testType = fourCC("Tst1");
    static constexpr std::uint32_t text = fourCC("TEXT");
};

TEST_F(CommonFileSpecTypes, ModeZeroReplacesTheExtensionWithTheTypes)
{
    // The folder has a dot too; a search over the whole path instead of the name could cut at the
    // wrong place.
    CommonFileSpec spec("/a/b.c/preset.txt");
    EXPECT_EQ(spec.setFileType(testType, CommonFileSpec::renameToType), Result::extensionReplaced);
    EXPECT_EQ(spec.getPath(), "/a/b.c/preset.tst");
    EXPECT_EQ(spec.getName(), "preset.tst");
    EXPECT_EQ(spec.getExtension(), "tst");
    EXPECT_EQ(spec.getFileType(), testType);

    // The same type again changes nothing.
    EXPECT_EQ(spec.setFileType(testType, CommonFileSpec::renameToType), Result::ok);
    EXPECT_EQ(spec.getPath(), "/a/b.c/preset.tst");

    // Without an extension the new one is appended and nothing is replaced, hence ok instead of
    // extensionReplaced.
    CommonFileSpec bare("/a/preset");
    EXPECT_EQ(bare.setFileType(testType, CommonFileSpec::renameToType), Result::ok);
    EXPECT_EQ(bare.getPath(), "/a/preset.tst");

    // Only the text after the last dot gives way, so "my.preset" survives as the base.
    CommonFileSpec dotted("/a/my.preset.txt");
    dotted.setFileType(testType, CommonFileSpec::renameToType);
    EXPECT_EQ(dotted.getPath(), "/a/my.preset.tst");

    EXPECT_EQ(CommonFileSpec("/a/notes", text).getPath(), "/a/notes.txt");
}

TEST_F(CommonFileSpecTypes, ModeZeroKeepsTheNameForATypeWithoutExtension)
{
    CommonFileSpec spec("/a/preset.txt");
    // The map has no extension for this type, so there is nothing to rename to; the type is still
    // taken over, although the name says otherwise.
    EXPECT_EQ(spec.setFileType(fourCC("None"), CommonFileSpec::renameToType), Result::ok);
    EXPECT_EQ(spec.getPath(), "/a/preset.txt");
    EXPECT_EQ(spec.getFileType(), fourCC("None"));
}

TEST_F(CommonFileSpecTypes, ModeOneSetsOnlyTheOverride)
{
    CommonFileSpec spec("/a/preset.txt");
    // The override differs from the type that "txt" stands for. That is reported, yet the override
    // takes effect, as the next lines show.
    EXPECT_EQ(spec.setFileType(testType, CommonFileSpec::overrideType),
              Result::typeOverrideDiffers);
    EXPECT_EQ(spec.getPath(), "/a/preset.txt");
    EXPECT_EQ(spec.getFileType(), testType);
    EXPECT_EQ(spec.getTypeOverride(), testType);

    // An override equal to the extension's own type is no difference, so the answer is ok.
    EXPECT_EQ(spec.setFileType(text, CommonFileSpec::overrideType), Result::ok);
    EXPECT_EQ(spec.getFileType(), text);
}

TEST_F(CommonFileSpecTypes, UnknownModeIsRefused)
{
    for (const int mode : {2, 3, -1, 100})
    {
        // A new spec for each mode, so the checks below show that this very call left both path
        // and type alone.
        CommonFileSpec spec("/a/preset.txt");
        EXPECT_EQ(outcome([&] { return spec.setFileType(testType, mode); }),
                  Result::unknownTypeMode)
            << mode;
        EXPECT_EQ(spec.getPath(), "/a/preset.txt");
        EXPECT_EQ(spec.getFileType(), text);
    }
}

TEST_F(CommonFileSpecInFolder, BareNameIsNeverLookedUpInTheCurrentFolder)
{
    writeFile("plain.txt");
    fs::create_directory("sub");
    // The file can be found from the current folder, so the refusals below come from the bare name
    // and not from a missing file.
    ASSERT_TRUE(fs::exists("plain.txt"));

    const CommonFileSpec file("plain.txt"), folder("sub");
    EXPECT_FALSE(file.exists());
    EXPECT_FALSE(file.isFile());
    EXPECT_FALSE(folder.isFolder());
    EXPECT_EQ(file.getSize(), 0);
    EXPECT_EQ(outcome([&] { return file.remove(); }), Result::bareNameRemove);
    EXPECT_TRUE(fs::exists("plain.txt"));
    EXPECT_EQ(outcome([&] { return CommonFileSpec("newdir").createFolder(true); }),
              Result::bareNameFolder);
    EXPECT_FALSE(fs::exists("newdir"));
    // Not even mode 0, which asks for no right, gets through: exists is false for a bare name.
    EXPECT_EQ(outcome([&] { return file.checkAccess(0); }), Result::fileNotFound);

    // The same file named with a folder is found.
    EXPECT_TRUE(CommonFileSpec("./plain.txt").isFile());
    EXPECT_TRUE(CommonFileSpec("./sub").isFolder());
}

TEST_F(CommonFileSpecInFolder, TellsFilesAndFoldersApartAndMeasuresFiles)
{
    writeFile(temp / "five.bin", "12345");
    fs::create_directory(temp / "sub");

    const CommonFileSpec file(temp / "five.bin"), folder(temp / "sub"), none(temp / "none");
    EXPECT_TRUE(file.exists());
    EXPECT_TRUE(file.isFile());
    EXPECT_FALSE(file.isFolder());
    EXPECT_TRUE(folder.exists());
    EXPECT_TRUE(folder.isFolder());
    EXPECT_FALSE(folder.isFile());
    EXPECT_FALSE(none.exists());
    EXPECT_EQ(file.getSize(), 5);
    EXPECT_EQ(folder.getSize(), 0);
    EXPECT_EQ(none.getSize(), 0);
}

TEST_F(CommonFileSpecInFolder, RemovesFilesAndOnlyEmptyFolders)
{
    fs::create_directory(temp / "full");
    writeFile(temp / "full/inside.txt");
    fs::create_directory(temp / "empty");
    writeFile(temp / "file.txt");

    // The folder still holds a file, so the system refuses, and the content must survive the
    // attempt.
    EXPECT_EQ(outcome([&] { return CommonFileSpec(temp / "full").remove(); }),
              Result::removeFailed);
    EXPECT_TRUE(fs::exists(temp / "full/inside.txt"));
    EXPECT_EQ(outcome([&] { return CommonFileSpec(temp / "empty").remove(); }), Result::ok);
    EXPECT_FALSE(fs::exists(temp / "empty"));
    EXPECT_EQ(outcome([&] { return CommonFileSpec(temp / "file.txt").remove(); }), Result::ok);
    EXPECT_FALSE(fs::exists(temp / "file.txt"));
    EXPECT_EQ(outcome([&] { return CommonFileSpec(temp / "file.txt").remove(); }),
              Result::fileNotFound);
    // The folder exists, but the trailing separator leaves the name empty, and that is tested
    // before anything on disk.
    EXPECT_EQ(outcome([&] { return CommonFileSpec(temp / "full/").remove(); }), Result::noName);
    EXPECT_EQ(outcome([] { return CommonFileSpec().remove(); }), Result::noName);
}

TEST_F(CommonFileSpecInFolder, CreatesMissingParentsFirstAndThenReportsTheFolderExists)
{
    // Two levels are missing, so creating the last one needs its parent first.
    const CommonFileSpec deep(temp / "middle/last");

    EXPECT_EQ(outcome([&] { return deep.createFolder(false); }), Result::parentMissing);
    EXPECT_FALSE(fs::exists(temp / "middle"));

    EXPECT_EQ(outcome([&] { return deep.createFolder(true); }), Result::ok);
    EXPECT_TRUE(fs::is_directory(temp / "middle"));
    EXPECT_TRUE(fs::is_directory(temp / "middle/last"));

    // The folder itself is looked at before its parent, so createParents makes no difference once
    // it exists.
    EXPECT_EQ(outcome([&] { return deep.createFolder(true); }), Result::folderExists);
    EXPECT_EQ(outcome([&] { return deep.createFolder(false); }), Result::folderExists);

    // A doubled separator still finds the parent.
    EXPECT_EQ(outcome([&] { return CommonFileSpec(temp / "middle//other").createFolder(false); }),
              Result::ok);
    EXPECT_TRUE(fs::is_directory(temp / "middle/other"));
}

TEST_F(CommonFileSpecInFolder, CreateFolderRefusesFilesInTheWayAndNamelessSpecs)
{
    writeFile(temp / "file");
    // The file stands at three places in turn: at the path itself, as its direct parent, and one
    // level higher, where only the recursion for the missing "file/a" meets it and its throw ends
    // the outer call too.
    EXPECT_EQ(outcome([&] { return CommonFileSpec(temp / "file").createFolder(true); }),
              Result::fileInPlaceOfFolder);
    EXPECT_EQ(outcome([&] { return CommonFileSpec(temp / "file/sub").createFolder(false); }),
              Result::fileInPlaceOfFolder);
    EXPECT_EQ(outcome([&] { return CommonFileSpec(temp / "file/a/b").createFolder(true); }),
              Result::fileInPlaceOfFolder);
    EXPECT_EQ(outcome([&] { return CommonFileSpec(temp / "dir/").createFolder(true); }),
              Result::noName);
    EXPECT_TRUE(fs::is_regular_file(temp / "file"));
}

TEST_F(CommonFileSpecInFolder, CreateFolderAnswersWhenTheSystemRefuses)
{
    // Longer than any name the file system takes (255 bytes).
    const std::string tooLong(300, 'n');
    // Called without outcome on purpose: this code must be answered, and a throw would fail the
    // test.
    EXPECT_EQ(CommonFileSpec(temp / tooLong).createFolder(false), Result::folderNotCreated);
    // Here "mid" can be created, so the refusal comes from the last step, after the recursion has
    // returned.
    EXPECT_EQ(CommonFileSpec(temp / ("mid/" + tooLong)).createFolder(true),
              Result::folderNotCreated);
}

TEST_F(CommonFileSpecInFolder, AccessCheckReportsMissingRightsThenReadOnlyFiles)
{
#if defined(_WIN32)
    GTEST_SKIP() << "permission bits are POSIX; Windows has the read-only attribute";
#endif
    using P = fs::perms;
    writeFile(temp / "rw.txt");
    fs::permissions(temp / "rw.txt", P::owner_read | P::owner_write);
    writeFile(temp / "ro.txt");
    fs::permissions(temp / "ro.txt", P::owner_read | P::group_read | P::others_read);
    fs::create_directory(temp / "dir");

    const auto read = CommonFileSpec::accessRead, write = CommonFileSpec::accessWrite,
               execute = CommonFileSpec::accessExecute;
    // The order of the checks shows in the rows: an empty name comes before a missing file, and
    // missing rights before read-only. Mode 0 asks for no right, so "ro.txt" with 0 fails through
    // the read-only test alone.
    const struct
    {
        const char* name;
        std::uint32_t mode;
        CommonResult expected;
    } cases[] = {
        {"rw.txt", read | write, Result::ok},
        {"rw.txt", 0, Result::ok},
        {"rw.txt", execute, Result::generalFailure}, // no execute bit: refused even to root
        {"ro.txt", read, Result::readOnlyFile},
        {"ro.txt", 0, Result::readOnlyFile},
        {"dir", read | write | execute, Result::ok},
        {"none", read, Result::fileNotFound},
        {"", read, Result::noName},
    };
    for (const auto& c : cases)
    {
        const CommonFileSpec spec(temp / c.name);
        EXPECT_EQ(outcome([&] { return spec.checkAccess(c.mode); }), c.expected)
            << c.name << " " << c.mode;
    }

    // The default mode asks for reading and writing. A path that does not exist is not locked,
    // although checkAccess would throw for it.
    EXPECT_FALSE(CommonFileSpec(temp / "rw.txt").isLocked());
    EXPECT_TRUE(CommonFileSpec(temp / "ro.txt").isLocked());
    EXPECT_TRUE(CommonFileSpec(temp / "rw.txt").isLocked(execute));
    EXPECT_FALSE(CommonFileSpec(temp / "none").isLocked());
}

TEST_F(CommonFileSpecInFolder, FreeSpaceIsTakenOnTheRootAndAMissingRootRaises)
{
    // An absolute path has an empty root: the space of "/" is asked.
    const std::int64_t space = CommonFileSpec(temp / "any.txt").getFreeSpace();
    // Other programs may write between the two measurements, so the values may lie up to 64 MiB
    // apart.
    EXPECT_NEAR(double(space), double(fs::space("/").available), 64.0 * 1024 * 1024);

    // A relative path's root is its first folder, here below the current folder.
    fs::create_directory("rootdir");
    EXPECT_GT(CommonFileSpec("rootdir/file").getFreeSpace(), 0);
    // outcome needs a CommonResult, so the size is turned into one by a comparison; its value does
    // not matter, since the call is expected to throw first.
    EXPECT_EQ(
        outcome([] { return CommonResult(CommonFileSpec("nowhere/file").getFreeSpace() > 0); }),
        Result::generalFailure);
    EXPECT_EQ(outcome([] { return CommonResult(CommonFileSpec("nowhere").getFreeSpace() > 0); }),
              Result::generalFailure);
}

TEST_F(CommonFileSpecInFolder, ModificationDateIsTheLastWriteTimeInLocalTime)
{
    writeFile(temp / "f.txt");
    using namespace std::chrono;
    // Late on the last day of the year in UTC, so a zone to the east moves day, month and year: at
    // UTC+2 it is 00:59:58 on 1 January 2020.
    const sys_seconds whole = sys_days{2019y / December / 31} + 22h + 59min + 58s;
    Tessera::testing::setModificationTime(temp / "f.txt", whole + 125ms);
    const std::time_t seconds = system_clock::to_time_t(whole);
    // Computed in the zone of the machine, so the test holds anywhere. tm_year counts from 1900
    // and tm_mon from 0: December 2019 is 119 and 11.
    const std::tm expected = *std::localtime(&seconds);

    const CommonDateTime date = CommonFileSpec(temp / "f.txt").getModificationDate();
    EXPECT_EQ(date.year, expected.tm_year + 1900);
    EXPECT_EQ(date.month, expected.tm_mon + 1);
    EXPECT_EQ(date.day, expected.tm_mday);
    EXPECT_EQ(date.hour, expected.tm_hour);
    EXPECT_EQ(date.minute, expected.tm_min);
    EXPECT_EQ(date.second, 58);
    EXPECT_EQ(date.millisecond, 125);

    // Folders have a modification date as well.
    EXPECT_NO_THROW(CommonFileSpec(temp.path()).getModificationDate());
    auto dateOf = [](const std::string& path)
    {
        return outcome([&]
                       { return CommonResult(CommonFileSpec(path).getModificationDate().year); });
    };
    EXPECT_EQ(dateOf(temp / "none"), Result::fileNotFound);
    EXPECT_EQ(dateOf(temp / ""), Result::noName);
}

TEST(CommonFileSpec, ParentAndChildFollowTheSeparators)
{
    EXPECT_EQ(CommonFileSpec("/a/b/c.txt").getParent().getPath(), "/a/b");
    // The folder part is "/a/", whose trailing separator must go. For "/c" it is empty and stands
    // for "/".
    EXPECT_EQ(CommonFileSpec("/a//c").getParent().getPath(), "/a");
    EXPECT_EQ(CommonFileSpec("/c").getParent().getPath(), "/");
    EXPECT_EQ(CommonFileSpec("c").getParent().getPath(), "");
    EXPECT_EQ(CommonFileSpec("/a").getChild("x.txt").getPath(), "/a/x.txt");
    // A path that already ends with a separator gets no second one.
    EXPECT_EQ(CommonFileSpec("/a/").getChild("x.txt").getPath(), "/a/x.txt");
    EXPECT_EQ(CommonFileSpec("/").getChild("x").getPath(), "/x");
}

} // namespace
} // namespace Tessera
