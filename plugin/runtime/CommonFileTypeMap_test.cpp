/*
 * Checks the mapping between types and extensions in both directions, using a fresh local map in
 * each test so that changes do not leak into others. Only the default test looks at the shared
 * map, and it relies on its "TEXT" entry being untouched.
 */
#include "runtime/CommonFileTypeMap.h"

#include "runtime/CommonResult.h"

#include <gtest/gtest.h>

namespace Tessera
{
namespace
{

TEST(CommonFileTypeMap, TextMapsToTxtByDefault)
{
    const CommonFileTypeMap map;
    EXPECT_EQ(map.extensionOf(fourCC("TEXT")), "txt");
    EXPECT_EQ(map.typeOf("txt"), fourCC("TEXT"));
    EXPECT_EQ(CommonFileTypeMap::shared().extensionOf(fourCC("TEXT")), "txt");
}

TEST(CommonFileTypeMap, RegisteringAnswersThePreviousExtensionSoItCanBePutBack)
{
    CommonFileTypeMap map;
    // What the support menu does while it exists, and undoes when it goes.
    const CommonString previous = map.registerType(fourCC("TEXT"), "h");
    EXPECT_EQ(previous, "txt");
    EXPECT_EQ(map.extensionOf(fourCC("TEXT")), "h");
    EXPECT_EQ(map.typeOf("h"), fourCC("TEXT"));
    // Replacing "txt" leaves no trace of it, so the reverse lookup finds nothing.
    EXPECT_EQ(map.typeOf("txt"), 0u);

    EXPECT_EQ(map.registerType(fourCC("TEXT"), previous.view()), "h");
    EXPECT_EQ(map.extensionOf(fourCC("TEXT")), "txt");

    // A type without an entry is appended, and the empty answer says there was nothing before.
    EXPECT_TRUE(map.registerType(fourCC("TSFP"), "tsf").isEmpty());
    EXPECT_EQ(map.typeOf("tsf"), fourCC("TSFP"));
}

TEST(CommonFileTypeMap, RemovesSingleEntries)
{
    CommonFileTypeMap map;
    map.registerType(fourCC("TSPc"), "tsp");
    map.registerType(fourCC("TSBk"), "tsb");
    EXPECT_TRUE(map.removeType(fourCC("TSPc")));
    EXPECT_FALSE(map.removeType(fourCC("TSPc")));
    EXPECT_TRUE(map.extensionOf(fourCC("TSPc")).isEmpty());
    EXPECT_EQ(map.typeOf("tsp"), 0u);
    EXPECT_EQ(map.typeOf("tsb"), fourCC("TSBk"));
    EXPECT_EQ(map.typeOf("txt"), fourCC("TEXT"));
}

TEST(CommonFileTypeMap, ExtensionsMatchRegardlessOfAsciiCaseAndTheFirstRegisteredWins)
{
    CommonFileTypeMap map;
    map.registerType(fourCC("AAAA"), "dat");
    // The list now reads TEXT, AAAA, BBBB; "dat" and "DAT" compare equal, so the search stops at
    // AAAA.
    map.registerType(fourCC("BBBB"), "DAT");
    EXPECT_EQ(map.typeOf("dat"), fourCC("AAAA"));
    EXPECT_EQ(map.typeOf("Dat"), fourCC("AAAA"));
    EXPECT_EQ(map.typeOf("TXT"), fourCC("TEXT"));
    // One letter short and one letter long both fail, since the whole extension must match.
    EXPECT_EQ(map.typeOf("tx"), 0u);
    EXPECT_EQ(map.typeOf("txtx"), 0u);
    EXPECT_EQ(map.typeOf(""), 0u);
}

} // namespace
} // namespace Tessera
