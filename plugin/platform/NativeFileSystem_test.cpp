/*
 * Checks NativeFileSystem against the real file system: the tests build files, folders and links
 * with the standard library, call the class, and compare its answer with the known setup or with
 * what the standard library reports. Tests that touch the disk each work in a TemporaryFolder of
 * their own, so they share no entries. Cases that depend on symbolic links or POSIX permission
 * bits are skipped or compiled out on Windows.
 */
#include "platform/NativeFileSystem.h"
#include "common/TemporaryFolder.h"
#include "platform/testing/FileTimes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

namespace Tessera::Platform
{
namespace
{

namespace fs = std::filesystem;
using FS = NativeFileSystem;

void writeFile(const std::string& path, const std::string& content)
{
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes it, so the content is on file before the caller's next step.
    std::ofstream(path, std::ios::binary) << content;
}

TEST(NativeFileSystem, TellsFilesFoldersAndMissingPathsApart)
{
    TemporaryFolder temp;
    writeFile(temp / "file.bin", "12345");
    fs::create_directory(temp / "sub");
#if !defined(_WIN32) // symbolic links need a privilege there
    // The link points to a folder, so the answer folder shows that kindOf looks at the target and
    // not at the link.
    fs::create_symlink(temp / "sub", temp / "link");
    EXPECT_EQ(FS::kindOf((temp / "link").c_str()), FS::Kind::folder);
#endif

    EXPECT_EQ(FS::kindOf((temp / "file.bin").c_str()), FS::Kind::file);
    EXPECT_EQ(FS::kindOf((temp / "sub").c_str()), FS::Kind::folder);
    EXPECT_EQ(FS::kindOf((temp / "none").c_str()), FS::Kind::missing);
    EXPECT_EQ(FS::kindOf(nullptr), FS::Kind::missing);

    // The five bytes written above are the expected size. A folder and a missing path both give 0,
    // so a size of 0 alone does not prove that a file exists.
    EXPECT_EQ(FS::fileSize((temp / "file.bin").c_str()), 5);
    EXPECT_EQ(FS::fileSize((temp / "sub").c_str()), 0);
    EXPECT_EQ(FS::fileSize((temp / "none").c_str()), 0);
}

TEST(NativeFileSystem, RemovesEmptyFoldersAndFilesOnly)
{
    TemporaryFolder temp;
    fs::create_directory(temp / "full");
    writeFile(temp / "full/inside.txt", "x");
    fs::create_directory(temp / "empty");

    // The order matters: the folder is refused while it holds inside.txt, and the check after it
    // proves that the refused call deleted nothing.
    EXPECT_EQ(FS::remove((temp / "full").c_str()), FS::Error::notEmpty);
    EXPECT_TRUE(fs::exists(temp / "full/inside.txt"));
    EXPECT_EQ(FS::remove((temp / "full/inside.txt").c_str()), FS::Error::none);
    EXPECT_FALSE(fs::exists(temp / "full/inside.txt"));
    EXPECT_EQ(FS::remove((temp / "empty").c_str()), FS::Error::none);
    EXPECT_FALSE(fs::exists(temp / "empty"));
    // The folder went away two steps earlier, so a second removal must report notFound rather than
    // succeed silently.
    EXPECT_EQ(FS::remove((temp / "empty").c_str()), FS::Error::notFound);
}

TEST(NativeFileSystem, RemovingALinkToAFolderKeepsTheFolder)
{
#if defined(_WIN32)
    GTEST_SKIP() << "symbolic links need a privilege on Windows";
#endif
    TemporaryFolder temp;
    fs::create_directory(temp / "target");
    // The file inside the target would be lost, or the removal refused as notEmpty, if remove
    // followed the link.
    writeFile(temp / "target/kept.txt", "x");
    fs::create_symlink(temp / "target", temp / "link");

    EXPECT_EQ(FS::remove((temp / "link").c_str()), FS::Error::none);
    EXPECT_FALSE(fs::is_symlink(temp / "link"));
    EXPECT_TRUE(fs::exists(temp / "target/kept.txt"));
}

TEST(NativeFileSystem, MakeFolderReportsWhatIsInTheWay)
{
    TemporaryFolder temp;
    writeFile(temp / "file", "x");
    EXPECT_EQ(FS::makeFolder((temp / "new").c_str()), FS::Error::none);
    EXPECT_TRUE(fs::is_directory(temp / "new"));
    EXPECT_EQ(FS::makeFolder((temp / "new").c_str()), FS::Error::exists);
    // Two different obstacles on the way: "a" does not exist, which gives notFound, while "file"
    // exists but cannot hold entries, which gives notFolder. The first also shows that missing
    // parents are not created.
    EXPECT_EQ(FS::makeFolder((temp / "a/b").c_str()), FS::Error::notFound);
    EXPECT_EQ(FS::makeFolder((temp / "file/b").c_str()), FS::Error::notFolder);
}

TEST(NativeFileSystem, ReadOnlyMeansARegularFileWithoutAnyWriteBit)
{
#if defined(_WIN32)
    GTEST_SKIP() << "permission bits are POSIX; Windows has the read-only attribute";
#endif
    using P = fs::perms;
    TemporaryFolder temp;
    // One write bit for owner, group or others is enough to make the answer false; a file with no
    // permissions at all still counts as read-only.
    const struct
    {
        P permissions;
        bool readOnly;
    } cases[] = {
        {P::owner_read | P::group_read | P::others_read, true},
        {P::none, true},
        {P::owner_read | P::owner_write, false},
        {P::owner_read | P::group_write, false},
        {P::owner_read | P::others_write, false},
    };
    const std::string file = temp / "f.txt";
    // Written before the loop, because the first case takes the write permission away. Changing
    // permissions depends on owning the file, not on its bits, so later cases can still be set.
    writeFile(file, "x");
    for (const auto& c : cases)
    {
        fs::permissions(file, c.permissions);
        EXPECT_EQ(FS::isReadOnlyFile(file.c_str()), c.readOnly) << int(c.permissions);
    }

    fs::create_directory(temp / "folder");
    // The folder has no write bit either, so only the test for a regular file can make the answer
    // false.
    fs::permissions(temp / "folder", P::owner_read | P::owner_exec);
    EXPECT_FALSE(FS::isReadOnlyFile((temp / "folder").c_str()));
    EXPECT_FALSE(FS::isReadOnlyFile((temp / "none").c_str()));
}

TEST(NativeFileSystem, AccessCheckUsesTheEffectiveRights)
{
#if defined(_WIN32)
    GTEST_SKIP() << "permission bits are POSIX; Windows has the read-only attribute";
#endif
    TemporaryFolder temp;
    const std::string file = temp / "f.txt";
    writeFile(file, "x");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);

    EXPECT_EQ(FS::checkAccess(file.c_str(), false, true, true), FS::Access::granted);
    // Asking for no right tests existence only, so the file is enough for granted.
    EXPECT_EQ(FS::checkAccess(file.c_str(), false, false, false), FS::Access::granted);
    // No execute bit anywhere: refused even to the superuser.
    EXPECT_EQ(FS::checkAccess(file.c_str(), true, false, false), FS::Access::denied);
    // A missing file is unknown and not denied, since no rights were there to be read.
    EXPECT_EQ(FS::checkAccess((temp / "none").c_str(), false, false, true), FS::Access::unknown);
}

TEST(NativeFileSystem, FreeSpaceOfAnExistingRootIsPositiveAndOfAMissingOneIsFlagged)
{
    TemporaryFolder temp;
    const auto here = FS::freeSpace(temp.path().c_str());
    EXPECT_TRUE(here.rootExists);
    const auto expected = fs::space(temp.path()).available;
    // Other programs write meanwhile: the two readings agree to within 64 MiB.
    EXPECT_NEAR(double(here.bytes), double(expected), 64.0 * 1024 * 1024);

    // rootExists is what separates a missing path from a full disk, as both can give 0 bytes.
    const auto missing = FS::freeSpace((temp / "none").c_str());
    EXPECT_FALSE(missing.rootExists);
    EXPECT_EQ(missing.bytes, 0);
}

TEST(NativeFileSystem, ModificationTimeIsTheLocalCalendarTimeWithMilliseconds)
{
    TemporaryFolder temp;
    const std::string file = temp / "f.txt";
    writeFile(file, "x");

    using namespace std::chrono;
    // The moment is 2021-03-04 05:06:07 UTC, and the file gets 890 ms on top. The milliseconds
    // stay out of the value passed to to_time_t, so they are checked on their own below.
    const sys_seconds whole = sys_days{2021y / March / 4} + 5h + 6min + 7s;
    Tessera::testing::setModificationTime(file, whole + 890ms);

    const std::time_t seconds = system_clock::to_time_t(whole);
    // localtime returns a pointer to shared storage that a later call may overwrite, so the result
    // is copied at once. Date and hour depend on the time zone of the machine, hence the
    // comparison with this value instead of fixed numbers.
    const std::tm expected = *std::localtime(&seconds);

    FS::DateTime date;
    ASSERT_EQ(FS::modificationTime(file.c_str(), &date), FS::DateResult::ok);
    EXPECT_EQ(date.year, expected.tm_year + 1900);
    EXPECT_EQ(date.month, expected.tm_mon + 1);
    EXPECT_EQ(date.day, expected.tm_mday);
    EXPECT_EQ(date.hour, expected.tm_hour);
    EXPECT_EQ(date.minute, 6);
    EXPECT_EQ(date.second, 7);
    EXPECT_EQ(date.millisecond, 890);

    EXPECT_EQ(FS::modificationTime((temp / "none").c_str(), &date), FS::DateResult::notFound);
}

TEST(NativeFileSystem, AbsolutePathsAreThoseOfThePlatform)
{
    struct Case
    {
        const char* path;
        bool absolute;
    };
    // The same spellings change meaning with the platform. On Linux a backslash and a drive letter
    // are ordinary characters, so "C:\\Users\\x" is relative. On Windows "C:relative" lacks the
    // separator after the drive, and "1:/x" does not begin with a letter.
    const Case cases[] = {
        {"/usr/share", true},   {"relative/folder", false}, {"Presets", false}, {"", false},
#if defined(_WIN32)
        {"C:\\Users\\x", true}, {"c:/Users/x", true},     {"\\\\server\\share", true},
        {"//server/share", true}, {"C:relative", false},      {"1:/x", false},
#else
        {"C:\\Users\\x", false}, {"c:/Users/x", false},    {"\\\\server\\share", false},
#endif
    };
    for (const auto& c : cases)
        EXPECT_EQ(FS::isAbsolutePath(c.path), c.absolute) << c.path;
    EXPECT_FALSE(FS::isAbsolutePath(nullptr));
}

} // namespace
} // namespace Tessera::Platform
