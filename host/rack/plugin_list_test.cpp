#include "settings/Utf8.h"
#include "rack/plugin_list.h"
#include "rack/testing/FakeRackPrompts.h"
#include "settings/testing/MessageLoop.h"

#include <gtest/gtest.h>

#include <set>

using sonaro::utf8;

namespace
{
/** A plug-in folder with Resonaut and a plug-in that crashes when loaded, and the
    page's list of it, built on the test thread (the message thread). */
class PluginListTest : public testing::Test
{
protected:
    PluginListTest()
    {
        vst.createDirectory();
        juce::File(RESONAUT_PLUGIN_PATH).copyFileTo(vst.getChildFile("Resonaut.so"));
        juce::File(CRASHING_PLUGIN_PATH).copyFileTo(vst.getChildFile("Crash.so"));
    }
    ~PluginListTest() override
    {
        page.reset();
        folder.deleteRecursively();
    }

    void open()
    {
        sonaro::plugin_list::Setup setup{paths, juce::File(PLUGIN_SCANNER_PATH), 20000};
        page = std::make_unique<sonaro::plugin_list>(list, setup, prompts);
        page->setSize(150, 400);
    }

    /** Delivers messages until the scan thread has reported its end, reading the
        list as the list box does while the thread fills it. */
    void waitForScan()
    {
        for (int i = 0; i < 1500 && !page->rescanButton.isEnabled(); ++i)
        {
            sonaro::test::dispatchPendingMessages();
            for (int row = 1; row <= list.getNumTypes(); ++row)
                (void)page->typeForRow(row);
        }
        ASSERT_TRUE(page->rescanButton.isEnabled()) << "the scan did not end";
    }

    /** The box takes a selection only of a row it counts among its own. */
    bool boxShowsRow(int row)
    {
        page->listBox.selectRow(row);
        const bool shown = page->listBox.getSelectedRow() == row;
        page->listBox.deselectAllRows();
        return shown;
    }

    std::set<std::string> names() const
    {
        std::set<std::string> result;
        for (int row = 1; auto type = page->typeForRow(row); ++row)
            result.insert(type->name.toStdString());
        return result;
    }

    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getNonexistentChildFile("sonaro-plugin-list-" + juce::Uuid().toString(), "");
    juce::File vst = folder.getChildFile("vst");
    sonaro::PluginFolderScan::Paths paths{vst, folder.getChildFile("plugin_err.log"),
                                          folder.getChildFile("setting/plugin-list.xml")};
    juce::KnownPluginList list;
    sonaro::testing::FakeRackPrompts prompts;
    std::unique_ptr<sonaro::plugin_list> page;
};
} // namespace

TEST_F(PluginListTest, WithoutAStoredListThePageScansOnItsThreadAndShowsTheResult)
{
    open();
    // The scan has started: the button says so and the list waits for it.
    EXPECT_EQ(page->rescanButton.getButtonText(), utf8("正在扫描..."));
    EXPECT_FALSE(page->listBox.isEnabled());

    waitForScan();
    EXPECT_FALSE(page->isScanning());
    EXPECT_EQ(page->rescanButton.getButtonText(), utf8("重新扫描"));
    EXPECT_TRUE(page->listBox.isEnabled());
    EXPECT_EQ(names(), (std::set<std::string>{"Resonaut"}));
    EXPECT_TRUE(boxShowsRow(0));
    EXPECT_EQ(list.getBlacklistedFiles().size(), 1);
    EXPECT_TRUE(paths.listFile.existsAsFile());
    EXPECT_FALSE(page->typeForRow(0).has_value());
    EXPECT_FALSE(page->typeForRow(2).has_value());
}

TEST_F(PluginListTest, AStoredListIsShownWithoutAScanAndImportAddsToIt)
{
    open();
    waitForScan();
    page.reset();
    list.clear();

    // Opened again, the page reads the list it wrote and scans nothing; its box
    // shows the row.
    open();
    EXPECT_TRUE(page->rescanButton.isEnabled());
    EXPECT_EQ(names(), (std::set<std::string>{"Resonaut"}));
    EXPECT_TRUE(boxShowsRow(0));

    // Importing copies the chosen file into the plug-in folder and scans again.
    const auto outside = folder.getChildFile("download/Second.so");
    outside.getParentDirectory().createDirectory();
    juce::File(RESONAUT_PLUGIN_PATH).copyFileTo(outside);
    prompts.openFiles = {outside};
    page->importPlugins();
    EXPECT_FALSE(page->rescanButton.isEnabled());
    waitForScan();
    EXPECT_TRUE(vst.getChildFile("Second.so").existsAsFile());
    std::set<std::string> files;
    for (const auto& type : list.getTypes())
        files.insert(juce::File(type.fileOrIdentifier).getFileName().toStdString());
    EXPECT_EQ(files, (std::set<std::string>{"Resonaut.so", "Second.so"}));
}
