/*
 * Checks the file object through its life: closed at first, opened by a mode word, written, read,
 * cut and closed again. Results are checked both through the object and, after closing, through an
 * independent stream in contentOf. The last test deals with how names are resolved and changes the
 * current folder of the whole process while it runs.
 */
#include "runtime/CommonFile.h"

#include "common/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace Tessera
{
namespace
{

namespace fs = std::filesystem;
using Platform::NativeFile;

constexpr std::uint32_t readMode = NativeFile::accessRead;
constexpr std::uint32_t createMode = NativeFile::accessReadWrite | NativeFile::create;

std::string contentOf(const std::string& path)
{
    // Binary mode keeps line-end translation from altering the bytes compared.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(CommonFile, StartsClosedWithADisabledLock)
{
    CommonFile file("/nowhere/file.bin");
    EXPECT_FALSE(file.isOpen());
    EXPECT_FALSE(file.getLock().isEnabled());
    EXPECT_EQ(file.close(), Result::fileNotOpen);
    char byte = 0;
    // Starting at -1 shows that a failing read still sets done to 0.
    std::int32_t done = -1;
    EXPECT_EQ(file.read(&byte, 1, &done), Result::fileNotOpen);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(file.write(&byte, 1, &done), Result::fileNotOpen);
    EXPECT_EQ(file.seek(0, 1), Result::fileNotOpen);
    EXPECT_TRUE(file.isAtEnd());
}

TEST(CommonFile, WritesClosesAndReadsBackThroughTheModeWord)
{
    Platform::TemporaryFolder temp;
    const std::string path = temp / "data.bin";
    {
        CommonFile file(path);
        EXPECT_EQ(file.open(readMode), Result::fileOpenFailed); // not there yet
        ASSERT_EQ(file.open(createMode), Result::ok);
        // The refused second open leaves the first one intact, as the write below depends on it.
        EXPECT_EQ(file.open(createMode), Result::fileOpenFailed); // already open
        std::int32_t done = 0;
        EXPECT_EQ(file.write("hello world", 11, &done), Result::ok);
        EXPECT_EQ(done, 11);
        EXPECT_TRUE(file.isAtEnd());
        EXPECT_EQ(file.getLength(), 11);
        EXPECT_EQ(file.close(), Result::ok);
        EXPECT_EQ(file.close(), Result::fileNotOpen);
        // The disabled lock still counts, so 0 shows that no call left it entered.
        EXPECT_EQ(file.getLock().getDepth(), 0);
    }
    EXPECT_EQ(contentOf(path), "hello world");

    CommonFile file(path);
    ASSERT_EQ(file.open(readMode), Result::ok);
    EXPECT_FALSE(file.isAtEnd());
    char buffer[16] = {};
    std::int32_t done = 0;
    // Origin 2 subtracts from the end: 11 - 5 = 6, where "world" begins.
    EXPECT_EQ(file.seek(5, 2), Result::ok);              // five back from the end
    EXPECT_EQ(file.read(buffer, 16, &done), Result::ok); // short read still succeeds
    EXPECT_EQ(done, 5);
    EXPECT_EQ(std::string(buffer, 5), "world");
    EXPECT_TRUE(file.isAtEnd());

    EXPECT_EQ(file.setPosition(20), Result::ok); // beyond the end is allowed
    EXPECT_EQ(file.getPosition(), 20);
    EXPECT_TRUE(file.isAtEnd());
    // Origin 3 counts from the current position: 20 - 14 = 6.
    EXPECT_EQ(file.seek(-14, 3), Result::ok);
    EXPECT_EQ(file.getPosition(), 6);
    EXPECT_FALSE(file.isAtEnd());
    // Origin 1 counts from the start, so this target lies before the file and is refused.
    EXPECT_EQ(file.seek(-1, 1), Result::fileIOError);
}

TEST(CommonFile, SetLengthCutsTheFileAndKeepsThePosition)
{
    Platform::TemporaryFolder temp;
    CommonFile file(temp / "cut.bin");
    ASSERT_EQ(file.open(createMode), Result::ok);
    std::int32_t done = 0;
    file.write("0123456789", 10, &done);
    EXPECT_EQ(file.setLength(4), Result::ok);
    // The position stays at 10 although the file now ends at 4.
    EXPECT_EQ(file.getPosition(), 10);
    EXPECT_EQ(file.getLength(), 4);
    EXPECT_EQ(file.flush(), Result::ok);
    // Opened without sharing: Windows lets nobody else read it until it is closed.
    EXPECT_EQ(file.close(), Result::ok);
    EXPECT_EQ(contentOf(temp / "cut.bin"), "0123");
}

TEST(CommonFile, BareNameIsNotOpenedFromTheCurrentFolder)
{
    Platform::TemporaryFolder temp;
    const fs::path previous = fs::current_path();
    fs::current_path(temp.path());
    // The unnamed stream is closed at the end of this statement, so the file is complete before it
    // is opened below.
    std::ofstream("here.bin") << "x";

    CommonFile file("here.bin");
    EXPECT_EQ(file.open(readMode), Result::fileOpenFailed);
    CommonFile created("made.bin");
    EXPECT_EQ(created.open(createMode), Result::fileOpenFailed);
    EXPECT_FALSE(fs::exists("made.bin"));

    // The same file opens once the name carries an explicit folder part.
    CommonFile named("./here.bin");
    EXPECT_EQ(named.open(readMode), Result::ok);
    // Goes back before temp is destroyed, because Windows will not remove a folder that is a
    // process's current one.
    fs::current_path(previous);
}

} // namespace
} // namespace Tessera
