/*
 * Exercises the file-backed stream on real files in a temporary folder: what each mode word does
 * to a present or absent file, how positions and sizes behave, and whether typed and chunked data
 * survives a close and reopen. A test prepares its file with writeFile or a creating open, then
 * goes through openStream, which also checks the result of opening. Where a test opens the file
 * again, an inner block ends the earlier stream first, unless the overlap is what it tests.
 */
#include "common/TemporaryFolder.h"
#include "runtime/CommonFileStream.h"
#include "runtime/CommonStreamWrapper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Tessera;
using Platform::NativeFile;
namespace fs = std::filesystem;

namespace
{
class FileStreamTest : public testing::Test
{
protected:

    void writeFile(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

    CommonInterfaceWrapper<CommonFileStream> openStream(std::uint32_t mode,
                                                        CommonResult expected = Result::ok)
    {
        auto stream = CommonInterfaceWrapper<CommonFileStream>::adopt(new CommonFileStream);
        EXPECT_EQ(stream->open(path.string().c_str(), mode), expected);
        return stream;
    }

    Platform::TemporaryFolder folder;
    // Must stay below folder: members are initialised in declaration order, and this initialiser
    // uses folder.
    const fs::path path = folder / "data.bin";
};

constexpr std::uint32_t readWrite = NativeFile::accessReadWrite;
// Without openIfExists an existing file is emptied: the 5 bytes of "hello" become 0.
constexpr std::uint32_t createAlways = NativeFile::create | NativeFile::accessReadWrite;
// Adding openIfExists keeps the content of a file that is already there.
constexpr std::uint32_t openAlways =
    NativeFile::create | NativeFile::openIfExists | NativeFile::accessReadWrite;
} // namespace

TEST_F(FileStreamTest, OpeningAMissingFileWithoutCreateFails)
{
    openStream(readWrite, Result::fileOpenFailed);
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(FileStreamTest, CreateModesTruncateOrKeepTheFile)
{
    writeFile("hello");
    {
        auto s = openStream(openAlways);
        EXPECT_EQ(s->GetSize(), 5);
    }
    {
        auto s = openStream(createAlways);
        EXPECT_EQ(s->GetSize(), 0);
    }
}

TEST_F(FileStreamTest, ShortReadSucceedsWithTheBytesThatCame)
{
    writeFile("abc");
    auto s = openStream(readWrite);
    char out[8] = {};
    std::int32_t done = -1;
    EXPECT_EQ(s->Read(out, 8, &done), Result::ok);
    EXPECT_EQ(done, 3);
    EXPECT_EQ(std::string(out, 3), "abc");
    // Typed reads still see the end of the data as a failure.
    s->SetPosition(0);
    // Back at position 0 only 3 bytes remain, one too few for a 32-bit value, so the wrapper
    // throws where the plain Read above answered ok.
    CommonStreamWrapper w(s.get());
    EXPECT_THROW(w.readUInt32(), CommonResult);
}

TEST_F(FileStreamTest, PositionsFollowTheSystemFilePointer)
{
    writeFile("0123456789");
    auto s = openStream(readWrite);
    // backFromEnd subtracts the offset from the size: 10 - 3 = 7.
    EXPECT_EQ(s->Seek(3, ICommonStream::backFromEnd), Result::ok);
    EXPECT_EQ(s->GetPosition(), 7);
    EXPECT_EQ(s->Seek(-2, ICommonStream::fromCurrent), Result::ok);
    EXPECT_EQ(s->GetPosition(), 5);
    EXPECT_EQ(s->SetPosition(20), Result::ok); // beyond the end is allowed
    EXPECT_EQ(s->GetPosition(), 20);
    EXPECT_EQ(s->SetPosition(-1), Result::fileIOError);
    EXPECT_EQ(s->Seek(4, 99), Result::ok); // unknown origin counts from the start
    EXPECT_EQ(s->GetPosition(), 4);
    EXPECT_EQ(s->GetSize(), 10);
    // Asking for the size must leave the file pointer where it was.
    EXPECT_EQ(s->GetPosition(), 4);
}

TEST_F(FileStreamTest, SetSizeCutsTheFileAndKeepsThePosition)
{
    writeFile("0123456789");
    auto s = openStream(readWrite);
    s->SetPosition(2);
    EXPECT_EQ(s->SetSize(4), Result::ok);
    EXPECT_EQ(s->GetPosition(), 2);
    EXPECT_EQ(fs::file_size(path), 4u);
}

TEST_F(FileStreamTest, WrittenChunksReadBackThroughTheSearch)
{
    {
        auto s = openStream(createAlways);
        CommonStreamWrapper w(s.get());
        w.writeUInt32(0xDEADBEEF);
        // The four bytes written before this header keep the chunk away from the start of the
        // file, so FindChunk has to search for it. The length 4 is the size of the float that
        // follows.
        ASSERT_EQ(s->WriteChunkHeader(fourCC("TSFC"), fourCC("APre"), 4), Result::ok);
        w.writeFloat(0.5f);
        EXPECT_EQ(s->close(), Result::ok);
        EXPECT_EQ(s->close(), Result::fileNotOpen);
    }
    auto s = openStream(NativeFile::accessRead);
    std::uint32_t length = 0;
    ASSERT_EQ(s->FindChunk(fourCC("TSFC"), fourCC("APre"), &length), Result::ok);
    EXPECT_EQ(length, 4u);
    // FindChunk leaves the stream at the first payload byte, so the value can be read without
    // another seek.
    EXPECT_EQ(CommonStreamWrapper(s.get()).readFloat(), 0.5f);
}

TEST_F(FileStreamTest, NoSharingKeepsASecondOpenerOut)
{
    writeFile("x");
    constexpr auto exclusive = readWrite | (NativeFile::shareNone << NativeFile::shareShift);
    constexpr auto sharedRead =
        NativeFile::accessRead | (NativeFile::shareRead << NativeFile::shareShift);
    {
        auto first = openStream(exclusive);
        // first is still open here, which is what makes this open fail.
        openStream(sharedRead, Result::fileOpenFailed);
    }
    auto reader = openStream(sharedRead);
    // This unnamed stream goes at the end of the statement, so only reader stands against the
    // exclusive open below.
    openStream(sharedRead); // readers that let others read may share
    openStream(exclusive, Result::fileOpenFailed);
}
