/*
 * Checks the folder iterator against a real temporary folder holding two subfolders and five
 * files. The fixture registers one file type for the extension "tsf" and fills the folder; list()
 * drains an iterator into a map, checking each entry as it goes. The tests then compare whole
 * listings, look at a single entry, and cover empty folders and folders that cannot be listed.
 */
#include "runtime/StCommonFolderIterator.h"

#include "common/TemporaryFolder.h"
#include "runtime/CommonFileTypeMap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace Tessera
{
namespace
{

namespace fs = std::filesystem;

class StCommonFolderIteratorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The type map is shared by the whole process, so TearDown has to take this type out
        // again.
        CommonFileTypeMap::shared().registerType(presetType, "tsf");
        fs::create_directory(temp / "sub1");
        fs::create_directory(temp / "sub2.tsf.d");
        // The names probe the type match: upper-case extension, another extension, none at all,
        // and one that merely begins with "tsf".
        for (const char* name : {"a.tsf", "B.TSF", "c.txt", "d", "e.tsfx"})
            std::ofstream(temp / name) << "x";
    }
    void TearDown() override { CommonFileTypeMap::shared().removeType(presetType); }

    /** Every entry the iterator gives, by name, with whether it is a folder. */
    std::map<std::string, bool> list(const CommonFileSpec& folder, int what, std::uint32_t filter)
    {
        std::map<std::string, bool> seen;
        StCommonFolderIterator it(folder, what, filter);
        while (it.next() == Result::ok)
        {
            EXPECT_EQ(it.current().getFolder(), folder.getPath());
            // emplace answers false for a name already in the map, so an entry listed twice fails
            // here.
            EXPECT_TRUE(seen.emplace(it.current().getName().c_str(), it.currentIsFolder()).second);
        }
        // The loop has already met the end once; asking again must give the same answer.
        EXPECT_EQ(it.next(), Result::noMoreEntries);
        return seen;
    }

    static constexpr std::uint32_t presetType = fourCC("TSFp");
    Platform::TemporaryFolder temp;
};

TEST_F(StCommonFolderIteratorTest, TypeFilterKeepsSubfoldersAndFilesOfThatTypeOnly)
{
    const CommonFileSpec folder(temp.path());
    using Listing = std::map<std::string, bool>;

    EXPECT_EQ(list(folder, StCommonFolderIterator::filesAndFolders, presetType),
              (Listing{{"sub1", true}, {"sub2.tsf.d", true}, {"a.tsf", false}, {"B.TSF", false}}));
    EXPECT_EQ(list(folder, StCommonFolderIterator::files, presetType),
              (Listing{{"a.tsf", false}, {"B.TSF", false}}));
    EXPECT_EQ(list(folder, StCommonFolderIterator::folders, presetType),
              (Listing{{"sub1", true}, {"sub2.tsf.d", true}}));
    EXPECT_EQ(list(folder, StCommonFolderIterator::files, 0), (Listing{{"a.tsf", false},
                                                                       {"B.TSF", false},
                                                                       {"c.txt", false},
                                                                       {"d", false},
                                                                       {"e.tsfx", false}}));
    // Two subfolders and five files make 7.
    EXPECT_EQ(list(folder, StCommonFolderIterator::filesAndFolders, 0).size(), 7u);
}

TEST_F(StCommonFolderIteratorTest, EntriesAreNamedBelowTheFolderAndCarryTheirType)
{
    // The trailing slash must not show up in the paths of the entries, which are compared with
    // temp / name below.
    StCommonFolderIterator it(CommonFileSpec(temp.path() + "/"), StCommonFolderIterator::files,
                              presetType);
    ASSERT_EQ(it.next(), Result::ok);
    EXPECT_EQ(it.current().getPath(), temp / it.current().getName().c_str());
    EXPECT_EQ(it.current().getFileType(), presetType);
    EXPECT_TRUE(it.current().isFile());
}

TEST_F(StCommonFolderIteratorTest, EmptyFolderHasNoEntryAtOnce)
{
    fs::create_directory(temp / "empty");
    StCommonFolderIterator it(CommonFileSpec(temp / "empty"));
    EXPECT_EQ(it.next(), Result::noMoreEntries);
    EXPECT_EQ(it.next(), Result::noMoreEntries);

    // A folder holding only what is not asked for is empty too.
    StCommonFolderIterator onlyFiles(CommonFileSpec(temp / "sub1"),
                                     StCommonFolderIterator::folders);
    // Written after the iterator was made but before its first next(), which is what opens the
    // folder, so the search does meet this file and has to reject it.
    std::ofstream(temp / "sub1/file.tsf") << "x";
    EXPECT_EQ(onlyFiles.next(), Result::noMoreEntries);
}

TEST_F(StCommonFolderIteratorTest, FolderThatCannotBeListedFails)
{
    EXPECT_EQ(StCommonFolderIterator(CommonFileSpec(temp / "none")).next(), Result::generalFailure);
    EXPECT_EQ(StCommonFolderIterator(CommonFileSpec(temp / "c.txt")).next(),
              Result::generalFailure);
    EXPECT_EQ(StCommonFolderIterator(CommonFileSpec()).next(), Result::generalFailure);

    // A bare name is not looked up in the current folder, even where it exists there.
    const fs::path previous = fs::current_path();
    // Makes "sub1" exist relative to the current folder; the old folder is put back below because
    // the setting is process-wide and the temporary folder goes away with the fixture.
    fs::current_path(temp.path());
    EXPECT_EQ(StCommonFolderIterator(CommonFileSpec("sub1")).next(), Result::generalFailure);
    fs::current_path(previous);
}

} // namespace
} // namespace Tessera
