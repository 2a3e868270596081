/*
 * Checks the folder lookup and the suffix rules against the test executable's own location, read
 * independently from /proc/self/exe.
 */
#include "platform/DataPath.h"
#include "platform/ProgramFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using sonaro::ProgramFolder;
namespace fs = std::filesystem;

TEST(ProgramFolder, InstallPathIsTheFolderOfTheRunningExecutableNotTheWorkingDirectory)
{
    const fs::path exe = fs::canonical("/proc/self/exe");
    const auto before = fs::current_path();
    // A result derived from the working directory would come out wrong here; the old directory is
    // put back for later tests.
    fs::current_path("/");
    EXPECT_EQ(ProgramFolder::installPath(), exe.parent_path().string());
    fs::current_path(before);
}

TEST(ProgramFolder, ABuildTreesFolderIsItsOwnDataFolder)
{
    // The test's folder is writable and has no installed defaults beside it.
    EXPECT_EQ(ProgramFolder::path(), fs::canonical("/proc/self/exe").parent_path().string());
}

TEST(ProgramFolder, DataPathsAreTheFolderFollowedByTheSuffix)
{
    const std::string folder = ProgramFolder::path();
    const std::string program = fs::canonical("/proc/self/exe").parent_path().string();
    EXPECT_EQ(ProgramFolder::pathFor(sonaro::DataPath::setIni), folder + "/setting/set.ini");
    // These two suffixes go through installPath() rather than path(), so they must follow the
    // program even where the data folder differs.
    EXPECT_EQ(ProgramFolder::pathFor(sonaro::DataPath::serviceConfiguration), program + "/elf_cache.data");
    EXPECT_EQ(ProgramFolder::pathFor(sonaro::DataPath::imagesFolder), program + "/images");
    EXPECT_NE(ProgramFolder::path().back(), '/');
}
