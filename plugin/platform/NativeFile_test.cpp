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
    EXPECT_FALSE(f.open(path.c_str(), NativeFile::accessRead));
    EXPECT_FALSE(f.close());
    ASSERT_TRUE(f.open(path.c_str(), NativeFile::accessWrite | NativeFile::create));
    std::size_t done = 0;
    EXPECT_TRUE(f.write("abc", 3, &done));
    EXPECT_EQ(done, 3u);
    EXPECT_TRUE(f.close());
    EXPECT_EQ(fs::file_size(path), 3u);
}
