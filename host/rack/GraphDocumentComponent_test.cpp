/*
 * Drives a whole rack page in a temporary program folder, with fake prompts in place of dialogs
 * and a recorder in place of the listener above. The fixture builds the page; tests then drop a
 * plug-in, save, reload or report a failure, and look at the graph, the files on disk, the
 * recorded messages and the prompts' counters. Posted messages and graph change notices arrive
 * only when the message loop is run, so tests dispatch pending messages before checking what
 * depends on them.
 */
#include "rack/GraphDocumentComponent.h"
#include "rack/EffectFileCipher.h"
#include "settings/Utf8.h"
#include "rack/testing/FakeRackPrompts.h"
#include "settings/MyMessage.h"
#include "settings/testing/MessageLoop.h"

#include <gtest/gtest.h>

using sonaro::utf8;
using NodeID = juce::AudioProcessorGraph::NodeID;

namespace
{
// Keeps code and text of each MyMessage in order of arrival; other message types are dropped.
struct GraphRecorder : juce::MessageListener
{
    void handleMessage(const juce::Message& m) override
    {
        if (auto* my = dynamic_cast<const MyMessage*>(&m))
            received.push_back({my->code, my->text1});
    }
    std::vector<std::pair<int, juce::String>> received;
};

class GraphDocumentTest : public testing::Test
{
protected:
    GraphDocumentTest()
    {
        // The single category on disk, which is why the save dialog is later expected to offer
        // exactly one.
        folders.effects().getChildFile(utf8("人声")).createDirectory();
        // A stored plug-in list: no scan at construction.
        folders.scanPaths().listFile.getParentDirectory().createDirectory();
        folders.scanPaths().listFile.replaceWithText("<KNOWNPLUGINS><BLACKLISTED id=\"/nowhere/x.so\"/></KNOWNPLUGINS>");
        document = std::make_unique<sonaro::GraphDocumentComponent>(folders, nullptr, prompts, up);
        // Gives the editor its 750 x 580 area. Dropping divides by that size, so it must not be
        // zero.
        document->setSize(900, 600);
        document->rackList().addType(reverbType());
    }
    ~GraphDocumentTest() override
    {
        // The page is destroyed while its folder still exists; only then is the folder deleted.
        document.reset();
        folders.programFolder.deleteRecursively();
    }

    static juce::PluginDescription reverbType()
    {
        const sonaro::InternalPluginFormat format;
        for (const auto& type : format.getAllTypes())
            if (type.name == "Reverb")
                return type;
        return {};
    }

    /** What a user builds: the plug-in list's row 1 dropped on the editor, wired in. */
    void buildReverbEffect()
    {
        auto& editor = document->editor();
        editor.itemDropped({"1", nullptr, {300, 250}});
        sonaro::test::dispatchPendingMessages();
        // Input, output and the new reverb make three. A failing ASSERT leaves only this helper,
        // and the calling test goes on.
        ASSERT_EQ(document->graph().graph.getNumNodes(), 3);
        const NodeID reverb = document->graph().graph.getNodes()[2]->nodeID;
        for (int channel = 0; channel < 2; ++channel)
        {
            // Node 1 supplies the sound and node 2 takes it, so two channels through the reverb
            // make four connections.
            document->graph().graph.addConnection({{NodeID(1), channel}, {reverb, channel}});
            document->graph().graph.addConnection({{reverb, channel}, {NodeID(2), channel}});
        }
        // The graph announces changes asynchronously; without this the editor would not yet have
        // its connectors.
        sonaro::test::dispatchPendingMessages();
    }

    // A random name for each test keeps runs from sharing files.
    sonaro::RackFolders folders{juce::File::getSpecialLocation(juce::File::tempDirectory)
                                    .getNonexistentChildFile("sonaro-rack-page-" + juce::Uuid().toString(), "")};
    sonaro::testing::FakeRackPrompts prompts;
    GraphRecorder up;
    // Declared last because the page holds references to the prompts and the recorder above.
    std::unique_ptr<sonaro::GraphDocumentComponent> document;
};
} // namespace

TEST_F(GraphDocumentTest, NewEffectTellsTheEnginePage)
{
    document->newEffect();
    sonaro::test::dispatchPendingMessages();
    ASSERT_FALSE(up.received.empty());
    EXPECT_EQ(up.received.back(), std::make_pair(37, utf8("[新建效果]")));
    // A new effect is not an empty graph: input and output are there already.
    EXPECT_EQ(document->graph().graph.getNumNodes(), 2);
    EXPECT_TRUE(document->graph().hasChangedSinceSaved());
}

TEST_F(GraphDocumentTest, DroppedPluginAtTheDropPointWithBoxesAndConnectors)
{
    buildReverbEffect();
    const auto& graphPanel = document->editor();
    const auto place = document->graph().getNodePosition(document->graph().graph.getNodes()[2]->nodeID);
    // Positions are stored as fractions of the editor: 300 / 750 = 0.4 across and 250 / 580, about
    // 0.431, down.
    EXPECT_NEAR(place.x, 300.0 / graphPanel.getWidth(), 1e-9);
    EXPECT_NEAR(place.y, 250.0 / graphPanel.getHeight(), 1e-9);
    EXPECT_EQ(graphPanel.connectorCount(), 4);
    // Input and output hold ids 1 and 2, so the dropped plug-in gets 3.
    EXPECT_NE(graphPanel.componentFor(NodeID(3)), nullptr);
}

TEST_F(GraphDocumentTest, SaveIntoACategoryThenReloadGivesTheSameGraph)
{
    buildReverbEffect();
    prompts.saveTarget = utf8("人声/我的混响");
    document->save();
    sonaro::test::dispatchPendingMessages();
    const auto file = folders.effects().getChildFile(utf8("人声/我的混响.efx"));
    ASSERT_TRUE(file.existsAsFile());
    EXPECT_EQ(prompts.saveDialogs, 1);
    EXPECT_EQ(prompts.offeredCategories, juce::StringArray(utf8("人声")));
    EXPECT_EQ(up.received.back(), std::make_pair(37, utf8("人声/我的混响")));
    // The reference for the reload below, taken while the graph still is what was saved.
    const auto saved = document->graph().createXml()->toString();

    // Later saves write the same file without a dialog.
    document->save();
    EXPECT_EQ(prompts.saveDialogs, 1);

    // Choosing it from the library (message 3) after a new effect brings it back.
    document->newEffect();
    // Called directly instead of posted, so the effect is loaded by the time the next line runs.
    document->handleMessage(MyMessage(3, 0, utf8("人声/我的混响")));
    EXPECT_EQ(document->graph().createXml()->toString(), saved);

    // After a new effect, the next save asks again.
    document->newEffect();
    document->save();
    EXPECT_EQ(prompts.saveDialogs, 2);
}

TEST_F(GraphDocumentTest, SaveDialogRefusalsSaveNothing)
{
    // Stands for a dialog that was cancelled.
    prompts.saveTarget = {};
    document->save();
    EXPECT_EQ(folders.effects().findChildFiles(juce::File::findFiles, true, "*.efx").size(), 0);
    // From the "effect" folder the first step up is the program folder and the second its parent,
    // so that parent is where a stray file would show up.
    prompts.saveTarget = utf8("../../逃逸");
    document->save();
    EXPECT_EQ(folders.programFolder.getParentDirectory().getChildFile(utf8("逃逸.efx")).exists(), false);
}

TEST_F(GraphDocumentTest, AChosenEffectThatCannotRunWholeSaysWhichPluginOrFile)
{
    buildReverbEffect();
    // Starts from a working effect and adds one node whose plug-in does not exist, so the load
    // succeeds in part.
    auto xml = document->graph().createXml();
    juce::PluginDescription gone;
    gone.name = "Gone";
    gone.pluginFormatName = "VST";
    // The message is expected to show only the file name from this path, "Gone.dll".
    gone.fileOrIdentifier = "C:\\vst\\Gone.dll";
    auto* filter = xml->createNewChildElement("FILTER");
    filter->setAttribute("uid", 9);
    // The parent element takes ownership, hence release().
    filter->addChildElement(gone.createXml().release());
    const auto category = folders.effects().getChildFile(utf8("人声"));
    // Effect files are stored encrypted; plain XML would test the unreadable case instead.
    const auto bytes = sonaro::EffectFileCipher::encrypt(xml->toString());
    ASSERT_TRUE(category.getChildFile("gone.efx").replaceWithData(bytes.getData(), bytes.getSize()));

    document->handleMessage(MyMessage(3, 0, utf8("人声/gone")));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].contains("Gone (Gone.dll)")) << prompts.messages[0];
    EXPECT_TRUE(prompts.messages[0].contains(folders.vst().getFullPathName())) << prompts.messages[0];
    // What could be made is there: input, output and the reverb.
    EXPECT_EQ(document->graph().graph.getNumNodes(), 3);

    const auto damaged = category.getChildFile("damaged.efx");
    // These 49 bytes are not encrypted and not a whole number of eight-byte groups, so loading
    // fails outright and the message names the file.
    ASSERT_TRUE(damaged.replaceWithText("not an effect at all, and not a multiple of eight"));
    document->handleMessage(MyMessage(3, 0, utf8("人声/damaged")));
    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_TRUE(prompts.messages[1].contains(damaged.getFullPathName())) << prompts.messages[1];

    // An effect that loads whole says nothing.
    document->handleMessage(MyMessage(3, 0, utf8("人声/gone")));
    prompts.messages.clear();
    document->newEffect();
    buildReverbEffect();
    prompts.saveTarget = utf8("人声/whole");
    document->save();
    document->handleMessage(MyMessage(3, 0, utf8("人声/whole")));
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.joinIntoString("|");
}

namespace
{
TEST_F(GraphDocumentTest, APluginThatFailedWhileRunningIsToldOnceInABoxAndGoesIntoTheCrashList)
{
    sonaro::PluginFailure failure{"Crashy", folders.vst().getChildFile("Crashy.so").getFullPathName(), false,
                                  "signal 11 (Segmentation fault)"};
    document->rack().failures().report(failure);
    // Both reports name the same file, so one box is expected, not two.
    document->rack().failures().report(failure); // a second instance of the same file
    sonaro::test::dispatchPendingMessages();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].contains("Crashy")) << prompts.messages[0];
    juce::StringArray lines;
    // The failed file must also stand in the scan's crash list, exactly once; blank lines are left
    // out of the comparison.
    folders.scanPaths().deadMansPedal.readLines(lines);
    lines.removeEmptyStrings();
    EXPECT_EQ(lines, juce::StringArray(failure.file));
}
} // namespace
