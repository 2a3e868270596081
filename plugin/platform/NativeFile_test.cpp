/*
 * Drives NativeFile on real files in a temporary folder and checks the results through further
 * opens, the reported position and the file size on disk. The test of refused opens runs on every
 * platform, while those for sharing and truncation are compiled for Windows only.
 */
#include "platform/NativeFile.h"
#include "common/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Tessera::Platform;
namespace fs = std::filesystem;

TEST(NativeFile, RefusesAnUnknownAccessAndAMissingFile)
{
    TemporaryFolder folder;
    const auto path = folder / "f";
    NativeFile f;
    EXPECT_FALSE(f.open(path.c_str(), 3 | NativeFile::create));
    // Also proves that the refused call before it created nothing, since opening for reading needs
    // an existing file.
    EXPECT_FALSE(f.open(path.c_str(), NativeFile::accessRead));
    // Both opens failed, so there is nothing to close. The same object can still be opened
    // afterwards.
    EXPECT_FALSE(f.close());
    ASSERT_TRUE(f.open(path.c_str(), NativeFile::accessWrite | NativeFile::create));
    std::size_t done = 0;
    EXPECT_TRUE(f.write("abc", 3, &done));
    EXPECT_EQ(done, 3u);
    EXPECT_TRUE(f.close());
    EXPECT_EQ(fs::file_size(path), 3u);
}

#if defined(_WIN32)
// Windows enforces sharing: while the first handle is open, another opener (which itself
// lets others do anything) gets only what the first one's sharing field allows.
TEST(NativeFile, SharingFieldDecidesWhatOtherOpenersGetOnWindows)
{
    struct Case
    {
        std::uint32_t share;
        bool othersRead;
        bool othersWrite;
    };
    // Share value 1 has no name of its own and must act like shareNone.
    const Case cases[] = {{NativeFile::shareNone, false, false},
                          {1, false, false},
                          {NativeFile::shareRead, true, false},
                          {NativeFile::shareWrite, false, true},
                          {NativeFile::shareReadWrite, true, true}};
    TemporaryFolder folder;
    const auto path = folder / "shared";
    // Windows checks sharing both ways: later openers must also allow the read and write access
    // the first handle already has. Allowing both here leaves the first handle's field as the only
    // reason for a refusal.
    const std::uint32_t permissive = NativeFile::shareReadWrite << NativeFile::shareShift;
    for (const auto& c : cases)
    {
        NativeFile first;
        // openIfExists lets later rounds reuse the file of the first. All handles of a round close
        // at its end, so none blocks the next.
        ASSERT_TRUE(first.open(path.c_str(), NativeFile::accessReadWrite | NativeFile::create |
                                                 NativeFile::openIfExists |
                                                 (c.share << NativeFile::shareShift)));
        NativeFile reader, writer;
        EXPECT_EQ(reader.open(path.c_str(), NativeFile::accessRead | permissive), c.othersRead)
            << c.share;
        EXPECT_EQ(writer.open(path.c_str(), NativeFile::accessWrite | permissive), c.othersWrite)
            << c.share;
    }
}

TEST(NativeFile, TruncateKeepsThePositionAndANewFileStartsEmpty)
{
    TemporaryFolder folder;
    const auto path = folder / "cut";
    NativeFile f;
    ASSERT_TRUE(f.open(path.c_str(), NativeFile::accessReadWrite | NativeFile::create));
    std::size_t done = 0;
    ASSERT_TRUE(f.write("0123456789", 10, &done));
    EXPECT_TRUE(f.truncate(4));
    std::int64_t position = 0;
    EXPECT_TRUE(f.tell(&position));
    // The position stays at 10 although the file now ends at 4; a caller that goes on writing must
    // seek first if it wants no gap.
    EXPECT_EQ(position, 10);
    EXPECT_TRUE(f.close());
    EXPECT_EQ(fs::file_size(path), 4u);
    // Without openIfExists, create starts over.
    ASSERT_TRUE(f.open(path.c_str(), NativeFile::accessWrite | NativeFile::create));
    EXPECT_TRUE(f.close());
    EXPECT_EQ(fs::file_size(path), 0u);
}
#endif
