/*
 * Runs the folder search against real temporary folders, checking both the full listing and the
 * ways a search ends or fails to start.
 */
#include "platform/NativeFolderSearch.h"
#include "common/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace Tessera::Platform
{
namespace
{

namespace fs = std::filesystem;

TEST(NativeFolderSearch, ListsEveryEntryOnceWithoutDotsAndTellsFoldersApart)
{
    TemporaryFolder temp;
    std::ofstream(temp / "a.txt") << "x";
    std::ofstream(temp / ".hidden") << "x";
    fs::create_directory(temp / "sub");
#if !defined(_WIN32) // symbolic links need a privilege there
    // One link to a folder and one to a file show that isFolder describes the target, not the
    // link.
    fs::create_symlink(temp / "sub", temp / "linkToSub");
    fs::create_symlink(temp / "a.txt", temp / "linkToFile");
#endif

    NativeFolderSearch search;
    ASSERT_TRUE(search.open(temp.path().c_str()));
    std::map<std::string, bool> seen;
    NativeFolderSearch::Entry entry;
    while (search.next(entry))
        EXPECT_TRUE(seen.emplace(entry.name, entry.isFolder).second) << entry.name;

    std::map<std::string, bool> expected{{"a.txt", false}, {".hidden", false}, {"sub", true}};
#if !defined(_WIN32)
    expected.insert({{"linkToSub", true}, {"linkToFile", false}});
#endif
    EXPECT_EQ(seen, expected);
    // Asking again after the end must keep answering false.
    EXPECT_FALSE(search.next(entry));
}

TEST(NativeFolderSearch, EmptyFolderHasNoEntryAndMissingFolderCannotBeOpened)
{
    TemporaryFolder temp;
    NativeFolderSearch search;
    ASSERT_TRUE(search.open(temp.path().c_str()));
    NativeFolderSearch::Entry entry;
    EXPECT_FALSE(search.next(entry));

    std::ofstream(temp / "file") << "x";
    // The search is still open from above, so these failures also show that a failed open leaves
    // it closed.
    EXPECT_FALSE(search.open((temp / "none").c_str()));
    EXPECT_FALSE(search.open((temp / "file").c_str()));
    EXPECT_FALSE(search.isOpen());
    EXPECT_FALSE(search.next(entry));
}

} // namespace
} // namespace Tessera::Platform
