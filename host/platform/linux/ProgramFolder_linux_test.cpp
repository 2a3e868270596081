#include "platform/DataPath.h"
#include "platform/ProgramFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using sonaro::ProgramFolder;
namespace fs = std::filesystem;

TEST(ProgramFolder, IsTheFolderOfTheRunningExecutableNotTheWorkingDirectory)
{
    const fs::path exe = fs::canonical("/proc/self/exe");
    const auto before = fs::current_path();
    fs::current_path("/");
    EXPECT_EQ(ProgramFolder::path(), exe.parent_path().string());
    fs::current_path(before);
}

TEST(ProgramFolder, DataPathsAreTheFolderFollowedByTheSuffix)
{
    const std::string folder = fs::canonical("/proc/self/exe").parent_path().string();
    EXPECT_EQ(ProgramFolder::pathFor(sonaro::DataPath::setIni), folder + "/setting/set.ini");
    EXPECT_EQ(ProgramFolder::pathFor(sonaro::DataPath::serviceConfiguration),
              folder + "/elf_cache.data");
    EXPECT_NE(ProgramFolder::path().back(), '/');
}
