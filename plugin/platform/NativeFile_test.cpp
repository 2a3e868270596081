#include "platform/NativeFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace Tessera::Platform;
namespace fs = std::filesystem;

TEST(NativeFile, RefusesAnUnknownAccessAndAMissingFile)
{
    char pattern[] = "/tmp/nativefile-XXXXXX";
    const fs::path folder = mkdtemp(pattern);
    const auto path = (folder / "f").string();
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
    fs::remove_all(folder);
}
