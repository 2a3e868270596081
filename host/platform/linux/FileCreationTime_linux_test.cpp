/*
 * Checks fileCreationTimeMs against real files in a temporary folder: the times must be near the
 * system clock and in the order of creation, and a missing path must give nothing.
 */
#include "platform/FileCreationTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

std::int64_t nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace

TEST(FileCreationTime, FilesMadeOneAfterTheOtherCompareInThatOrder)
{
    // The process ID keeps test runs going on at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("fct-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const auto before = nowMs();
    std::ofstream(folder / "first") << "1";
    // The pause puts the two times in different milliseconds, as the last check wants strictly
    // less.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    fs::create_directory(folder / "second");

    const auto first = sonaro::fileCreationTimeMs((folder / "first").string());
    const auto second = sonaro::fileCreationTimeMs((folder / "second").string());
    // Stops here if either is empty, since both are dereferenced below.
    ASSERT_TRUE(first && second);
    // File system clocks may lag the system clock by a tick.
    EXPECT_GE(*first, before - 20);
    EXPECT_LE(*first, nowMs());
    EXPECT_LT(*first, *second);
    fs::remove_all(folder);
}

TEST(FileCreationTime, MissingPathGivesNothing)
{
    EXPECT_FALSE(sonaro::fileCreationTimeMs("/nonexistent/sonaro/file"));
}
