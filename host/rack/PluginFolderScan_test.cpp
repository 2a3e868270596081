/*
 * Runs the folder scan against real, crashing, hanging and fake plug-in files in a temporary
 * folder, then checks both the list in memory and its stored file. The fixture lays out the folder
 * and gives the list a scanner that works through a child process, so a bad file cannot take the
 * test down with it. Each test gets a new fixture and therefore its own folder.
 */
#include "rack/ChildProcessScanner.h"
#include "rack/PluginFolderScan.h"

#include <gtest/gtest.h>

#include <set>

using sonaro::PluginFolderScan;

namespace
{
/** Third-party plug-ins from Debian's dpf-plugins-vst. */
const char* const dpfPlugins[] = {"MVerb-vst.so", "PingPongPan-vst.so"};

class PluginFolderScanTest : public testing::Test
{
protected:
    PluginFolderScanTest()
    {
        vst.createDirectory();
        juce::File(RESONAUT_PLUGIN_PATH).copyFileTo(vst.getChildFile("Resonaut.so"));
        for (auto* name : dpfPlugins)
            juce::File("/usr/lib/vst").getChildFile(name).copyFileTo(vst.getChildFile(name));
        juce::File(CRASHING_PLUGIN_PATH).copyFileTo(vst.getChildFile("Crash.so"));
        juce::File(HANGING_PLUGIN_PATH).copyFileTo(vst.getChildFile("Hang.so"));
        // Has a plug-in's extension but no plug-in inside, so the scan tries it and must blacklist
        // it.
        vst.getChildFile("NotAPlugin.so").replaceWithText("just text");
        vst.getChildFile("sub").createDirectory();
        // A working plug-in one level down; it must stay out of the results because the scan does
        // not search subfolders.
        juce::File(RESONAUT_PLUGIN_PATH).copyFileTo(vst.getChildFile("sub/Inner.so"));
        formats.addDefaultFormats();
        // Must be set before the first scan, or the list would load the crashing and hanging files
        // in this process.
        list.setCustomScanner(std::make_unique<sonaro::ChildProcessScanner>(juce::File(PLUGIN_SCANNER_PATH), 3000));
    }
    ~PluginFolderScanTest() override { folder.deleteRecursively(); }

    void scan() { PluginFolderScan::run(list, *formats.getFormat(0), paths); }

    // A set ignores order and hides duplicates, so tests that care about the number of types check
    // getNumTypes() as well.
    std::set<std::string> fileNames() const
    {
        std::set<std::string> names;
        for (const auto& type : list.getTypes())
            names.insert(juce::File(type.fileOrIdentifier).getFileName().toStdString());
        return names;
    }

    std::set<std::string> blacklisted() const
    {
        std::set<std::string> names;
        for (const auto& file : list.getBlacklistedFiles())
            names.insert(juce::File(file).getFileName().toStdString());
        return names;
    }

    // The declaration order matters: vst and paths are initialised from folder. The random part of
    // the name keeps parallel runs apart.
    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getNonexistentChildFile("sonaro-scan-" + juce::Uuid().toString(), "");
    juce::File vst = folder.getChildFile("vst");
    PluginFolderScan::Paths paths{vst, folder.getChildFile("plugin_err.log"),
                                  folder.getChildFile("setting/plugin-list.xml")};
    juce::AudioPluginFormatManager formats;
    juce::KnownPluginList list;
};
} // namespace

TEST_F(PluginFolderScanTest, FindsThePluginsAndBlacklistsCrashingHangingAndForeignFilesAtOnce)
{
    scan();
    EXPECT_EQ(fileNames(), (std::set<std::string>{"Resonaut.so", "MVerb-vst.so", "PingPongPan-vst.so"}));
    EXPECT_EQ(blacklisted(), (std::set<std::string>{"Crash.so", "Hang.so", "NotAPlugin.so"}));
    // Nothing was left in the crash guard: this process never loaded a plug-in.
    EXPECT_EQ(paths.deadMansPedal.loadFileAsString().trim(), "");

    // Sorted by info-update time, forwards.
    const auto types = list.getTypes();
    // Equal times are allowed, since files copied or scanned together may share one.
    for (int i = 1; i < types.size(); ++i)
        EXPECT_LE(types[i - 1].lastInfoUpdateTime, types[i].lastInfoUpdateTime);

    // The stored list reads back the same, blacklist included.
    juce::KnownPluginList reread;
    // The second list starts empty and has no custom scanner, so what it holds afterwards comes
    // from the file alone.
    ASSERT_TRUE(PluginFolderScan::readList(reread, paths.listFile));
    EXPECT_EQ(reread.getNumTypes(), 3);
    EXPECT_EQ(reread.getBlacklistedFiles().size(), 3);
}

TEST_F(PluginFolderScanTest, RescanDropsExactlyTheDeletedPlugins)
{
    scan();
    ASSERT_EQ(list.getNumTypes(), 3);
    // Two files go at once, to show that one rescan removes more than one type while it walks the
    // list.
    vst.getChildFile("MVerb-vst.so").deleteFile();
    vst.getChildFile("Resonaut.so").deleteFile();
    scan();
    EXPECT_EQ(fileNames(), (std::set<std::string>{"PingPongPan-vst.so"}));
}

TEST_F(PluginFolderScanTest, MissingOrMalformedListFileGivesAnEmptyList)
{
    // No scan has run yet, so neither the file nor its folder exists; this case leaves no damaged
    // copy.
    EXPECT_FALSE(PluginFolderScan::readList(list, paths.listFile));
    // In turn: an empty file, a tag that never closes, well-formed XML with the wrong root, and
    // text that is not XML. The empty one is refused by its size, before parsing.
    for (const char* text : {"", "<KNOWNPLUGINS", "<OTHER/>", "\x01\x02 binary"})
    {
        paths.listFile.getParentDirectory().createDirectory();
        paths.listFile.replaceWithText(text);
        EXPECT_FALSE(PluginFolderScan::readList(list, paths.listFile)) << text;
        EXPECT_EQ(list.getNumTypes(), 0);
    }
    // Each damaged list (not the empty one) left its bytes beside it before a scan
    // could write over it.
    const auto copies = paths.listFile.getParentDirectory().findChildFiles(juce::File::findFiles, false,
                                                                           "plugin-list.xml.damaged-*");
    juce::StringArray kept;
    for (const auto& copy : copies)
        kept.add(copy.loadFileAsString());
    // The folder search promises no order, so the texts are sorted before comparing: the control
    // character comes before "<", and "K" before "O".
    kept.sort(false);
    EXPECT_EQ(kept, juce::StringArray({"\x01\x02 binary", "<KNOWNPLUGINS", "<OTHER/>"}));
}
