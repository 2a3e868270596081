/*
 * Checks both path lookups against tables of stored paths and expected results. The first test
 * builds a real temporary folder, since that lookup asks the disk which builds exist. The second
 * uses path text alone.
 */
#include "rack/PluginPath.h"

#include <gtest/gtest.h>

using sonaro::PluginPath;

TEST(PluginPath, KeepsOnlyTheFileNameUnderThePluginFolder)
{
    // A fresh Uuid in the name keeps concurrent runs from sharing, or deleting, one another's
    // folder.
    const auto folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getNonexistentChildFile("sonaro-pluginpath-" + juce::Uuid().toString(), "");
    folder.createDirectory();
    // "Both" exists in two builds, so the .dll must win; "Linux" exists as .so alone, so its .dll
    // name must fall back.
    folder.getChildFile("Both.dll").create();
    folder.getChildFile("Both.so").create();
    folder.getChildFile("Linux.so").create();
    folder.getChildFile("Native.so").create();

    struct Case
    {
        const char* stored;
        const char* found;
    };
    const Case cases[] = {
        {"C:\\Program Files\\Sonaro\\vst\\Linux.dll", "Linux.so"},   // Windows file: the Linux build
        {"C:\\Program Files\\Sonaro\\vst\\Both.dll", "Both.dll"},    // x.dll first when it is there
        {"/home/someone/elsewhere/Native.so", "Native.so"},
        {"Native.so", "Native.so"},
        {"D:/mixed\\seps/Linux.DLL", "Linux.so"},
        {"C:\\vst\\Missing.dll", "Missing.dll"},                     // nothing there: the name as given
        {"../../etc/passwd", "passwd"},                              // never leaves the folder
        {"C:\\vst\\..", "_"},
        {"", "_"},
    };
    for (const auto& c : cases)
    {
        const auto file = PluginPath::inPluginFolder(c.stored, folder);
        // The parent is checked as well as the name, so a result that climbed out through ".."
        // would fail even if its file name matched.
        EXPECT_EQ(file.getParentDirectory(), folder) << c.stored;
        EXPECT_EQ(file.getFileName(), c.found) << c.stored;
    }
    folder.deleteRecursively();
}

TEST(PluginPath, AnEffectFindsThePluginFolderBesideItsLibraryWhateverItsCategory)
{
    // Nothing has to exist under this path, because forEffectFile compares folder names without
    // asking the disk.
    const juce::File program("/opt/sonaro");
    struct Case
    {
        const char* effect;
        juce::File folder;
    };
    const Case cases[] = {
        {"/opt/sonaro/effect/default.efx", program.getChildFile("vst")},
        {"/opt/sonaro/effect/vocal/warm.efx", program.getChildFile("vst")},
        {"/opt/sonaro/effect/a/b/deep.efx", program.getChildFile("vst")},
        {"/tmp/loose.efx", juce::File()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PluginPath::forEffectFile(juce::File(c.effect)), c.folder) << c.effect;
}
