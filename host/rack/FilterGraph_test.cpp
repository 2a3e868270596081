/*
 * Drives FilterGraph through real files in a temporary folder, with the built-in plug-ins standing
 * in for any effect. Expected files are made here from hand-written XML, padded and encrypted with
 * ReferenceBlowfish, so saving and loading are each checked against bytes that FilterGraph did not
 * produce. The fixture supplies the formats and folders, and small helpers turn nodes and
 * connections into texts that are easy to compare. The later tests feed damaged files, a missing
 * plug-in and out-of-range values, and check what is left of the graph.
 */
#include "rack/EffectKey.h"
#include "rack/FilterGraph.h"
#include "rack/InternalPluginFormat.h"
#include "rack/testing/ReferenceBlowfish.h"

#include <gtest/gtest.h>

using sonaro::FilterGraph;
using NodeID = juce::AudioProcessorGraph::NodeID;

namespace
{
/** The effect file's document as JUCE's XML writer lays it out (lines wrap
    after 60 characters of attributes, CRLF), written out by hand: a new
    document with the built-in reverb between input and output. The hex
    numbers are the names' 31-multiplier string hashes ("Audio Input" ->
    0x246006c0, "Audio Output" -> 0x724248cb, "Reverb" -> 0x91b3d5f2). */
const char* const reverbEffectDocument =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "\r\n"
    "<FILTERGRAPH>\r\n"
    "  <FILTER uid=\"1\" x=\"0.5\" y=\"0.05\">\r\n"
    "    <PLUGIN name=\"Audio Input\" descriptiveName=\"\" format=\"Internal\" category=\"I/O devices\"\r\n"
    "            manufacturer=\"JUCE\" version=\"1.0\" file=\"\" uniqueId=\"246006c0\"\r\n"
    "            isInstrument=\"0\" fileTime=\"0\" infoUpdateTime=\"0\" numInputs=\"0\"\r\n"
    "            numOutputs=\"2\" isShell=\"0\" hasARAExtension=\"0\" uid=\"246006c0\"/>\r\n"
    "    <STATE>0.</STATE>\r\n"
    "    <LAYOUT>\r\n"
    "      <INPUTS>\r\n"
    "        <BUS index=\"0\" layout=\"disabled\"/>\r\n"
    "      </INPUTS>\r\n"
    "      <OUTPUTS>\r\n"
    "        <BUS index=\"0\" layout=\"L R\"/>\r\n"
    "      </OUTPUTS>\r\n"
    "    </LAYOUT>\r\n"
    "  </FILTER>\r\n"
    "  <FILTER uid=\"2\" x=\"0.5\" y=\"0.95\">\r\n"
    "    <PLUGIN name=\"Audio Output\" descriptiveName=\"\" format=\"Internal\" category=\"I/O devices\"\r\n"
    "            manufacturer=\"JUCE\" version=\"1.0\" file=\"\" uniqueId=\"724248cb\"\r\n"
    "            isInstrument=\"0\" fileTime=\"0\" infoUpdateTime=\"0\" numInputs=\"2\"\r\n"
    "            numOutputs=\"0\" isShell=\"0\" hasARAExtension=\"0\" uid=\"724248cb\"/>\r\n"
    "    <STATE>0.</STATE>\r\n"
    "    <LAYOUT>\r\n"
    "      <INPUTS>\r\n"
    "        <BUS index=\"0\" layout=\"L R\"/>\r\n"
    "      </INPUTS>\r\n"
    "      <OUTPUTS>\r\n"
    "        <BUS index=\"0\" layout=\"disabled\"/>\r\n"
    "      </OUTPUTS>\r\n"
    "    </LAYOUT>\r\n"
    "  </FILTER>\r\n"
    "  <FILTER uid=\"3\" x=\"0.25\" y=\"0.5\" uiLastX_Generic=\"120\" uiLastY_Generic=\"80\"\r\n"
    "          uiopen_Generic=\"0\">\r\n"
    "    <PLUGIN name=\"Reverb\" format=\"Internal\" category=\"Effect\" manufacturer=\"ROLI Ltd.\"\r\n"
    "            version=\"1.0.0\" file=\"Reverb:\" uniqueId=\"91b3d5f2\" isInstrument=\"0\"\r\n"
    "            fileTime=\"0\" infoUpdateTime=\"0\" numInputs=\"2\" numOutputs=\"2\"\r\n"
    "            isShell=\"0\" hasARAExtension=\"0\" uid=\"91b3d5f2\"/>\r\n"
    "    <STATE>0.</STATE>\r\n"
    "    <LAYOUT>\r\n"
    "      <INPUTS>\r\n"
    "        <BUS index=\"0\" layout=\"L R\"/>\r\n"
    "      </INPUTS>\r\n"
    "      <OUTPUTS>\r\n"
    "        <BUS index=\"0\" layout=\"L R\"/>\r\n"
    "      </OUTPUTS>\r\n"
    "    </LAYOUT>\r\n"
    "  </FILTER>\r\n"
    "  <CONNECTION srcFilter=\"1\" srcChannel=\"0\" dstFilter=\"3\" dstChannel=\"0\"/>\r\n"
    "  <CONNECTION srcFilter=\"1\" srcChannel=\"1\" dstFilter=\"3\" dstChannel=\"1\"/>\r\n"
    "  <CONNECTION srcFilter=\"3\" srcChannel=\"0\" dstFilter=\"2\" dstChannel=\"0\"/>\r\n"
    "  <CONNECTION srcFilter=\"3\" srcChannel=\"1\" dstFilter=\"2\" dstChannel=\"1\"/>\r\n"
    "</FILTERGRAPH>\r\n"
    ;

// The plaintext inside an effect file: the text, a closing NUL, then 1 to 8 bytes that each hold
// the padding's length. Four characters and the NUL make 5, so three bytes of 3 follow; seven and
// the NUL fill a block, and a whole block of eight 8s is added, so there is always padding to
// check.
std::string paddedGraphPlaintext(const std::string& text)
{
    std::string plain = text + '\0';
    const char pad = char(8 - plain.size() % 8);
    return plain.append(std::size_t(pad), pad);
}

// Turns a document into the bytes of an effect file without calling EffectFileCipher, so an error
// made alike in its encryption and decryption still shows up. The key comes from the build as hex
// text.
std::string referenceFile(const std::string& documentText)
{
    const auto key = sonaro::EffectKey::fromHex(SONARO_TEST_EFFECT_KEY);
    const sonaro::testing::ReferenceBlowfish cipher({key->begin(), key->end()});
    return cipher.encryptBlocks(paddedGraphPlaintext(documentText));
}

// The length is passed along because encrypted bytes may contain NULs.
std::string fileBytes(const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData(block);
    return {static_cast<const char*>(block.getData()), block.getSize()};
}

// Gives each test its own folder and format manager, so tests share no files and can run side by
// side. The plug-in folder stays empty, which is why any VST named in a test document cannot be
// made.
class FilterGraphTest : public testing::Test
{
protected:
    FilterGraphTest()
    {
        folder.createDirectory();
        pluginFolder.createDirectory();
        formats.addDefaultFormats();
        // The manager takes ownership of the format. Without it even a new document would lack its
        // input and output nodes.
        formats.addFormat(new sonaro::InternalPluginFormat());
    }
    ~FilterGraphTest() override { folder.deleteRecursively(); }

    // Looks a built-in plug-in up by name. An unknown name gives an empty description, which the
    // last test uses on purpose.
    juce::PluginDescription internalType(const juce::String& name)
    {
        const sonaro::InternalPluginFormat format;
        for (const auto& d : format.getAllTypes())
            if (d.name == name)
                return d;
        return {};
    }

    // Overwrites a file of the same name, so a loop can reuse one name for all its cases.
    juce::File writeFile(const std::string& name, const std::string& bytes)
    {
        const auto file = folder.getChildFile(name);
        file.replaceWithData(bytes.data(), bytes.size());
        return file;
    }

    /** Connections as "src:ch>dst:ch" texts, in the graph's order. */
    static std::vector<std::string> connectionsOf(const FilterGraph& graph)
    {
        std::vector<std::string> out;
        for (const auto& c : graph.graph.getConnections())
            out.push_back(std::to_string(c.source.nodeID.uid) + ":" + std::to_string(c.source.channelIndex) + ">"
                          + std::to_string(c.destination.nodeID.uid) + ":"
                          + std::to_string(c.destination.channelIndex));
        return out;
    }

    // Nodes as "uid name" texts, in the graph's order, so that one comparison checks IDs, types
    // and order together.
    static std::vector<std::string> nodesOf(const FilterGraph& graph)
    {
        std::vector<std::string> out;
        for (auto* node : graph.graph.getNodes())
            out.push_back(std::to_string(node->nodeID.uid) + " " + node->getProcessor()->getName().toStdString());
        return out;
    }

    // Returns void because the ASSERT macros require it; a failure therefore ends this helper but
    // not the test that called it.
    void connectStereo(FilterGraph& graph, juce::uint32 from, juce::uint32 to)
    {
        for (int channel = 0; channel < 2; ++channel)
            ASSERT_TRUE(graph.graph.addConnection({{NodeID(from), channel}, {NodeID(to), channel}}));
    }

    // Declared before pluginFolder, whose initialiser uses it. The random UUID keeps concurrent
    // test runs apart.
    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getNonexistentChildFile("sonaro-filtergraph-" + juce::Uuid().toString(), "");
    juce::File pluginFolder = folder.getChildFile("vst");
    juce::AudioPluginFormatManager formats;
};
} // namespace

TEST_F(FilterGraphTest, NewDocumentHasInputAndOutputOnlyAtTheirPlaces)
{
    FilterGraph graph(formats, pluginFolder);
    EXPECT_EQ(nodesOf(graph), (std::vector<std::string>{"1 Audio Input", "2 Audio Output"}));
    EXPECT_TRUE(graph.graph.getConnections().empty());
    EXPECT_EQ(graph.getNodePosition(NodeID(1)), juce::Point<double>(0.5, 0.05));
    EXPECT_EQ(graph.getNodePosition(NodeID(2)), juce::Point<double>(0.5, 0.95));
    // No node has ID 77, so this is the fallback (0, 0) and not a stored place.
    EXPECT_EQ(graph.getNodePosition(NodeID(77)), juce::Point<double>());
    // A new document has no file, and the title is taken from an existing file only.
    EXPECT_EQ(graph.getDocumentTitle(), "Unnamed");
}

// Each coordinate is limited on its own: -0.5 becomes 0 and 1.5 becomes 1.
TEST_F(FilterGraphTest, NodePositionsAreClampedToTheEditor)
{
    FilterGraph graph(formats, pluginFolder);
    graph.setNodePosition(NodeID(1), {-0.5, 1.5});
    EXPECT_EQ(graph.getNodePosition(NodeID(1)), juce::Point<double>(0.0, 1.0));
}

TEST_F(FilterGraphTest, SavesTheEffectFileByteForByte)
{
    FilterGraph graph(formats, pluginFolder);
    juce::String error;
    auto reverb = graph.addPluginNow(internalType("Reverb"), {0.25, 0.5}, error);
    ASSERT_NE(reverb, nullptr) << error;
    // The input and output hold 1 and 2, and the expected document names the reverb as 3 in its
    // connections.
    ASSERT_EQ(reverb->nodeID.uid, 3u);
    // All three window values are set because createXml() writes the position only when the open
    // flag exists. The flag is false, which is saved as "0".
    reverb->properties.set("uiLastX_Generic", 120);
    reverb->properties.set("uiLastY_Generic", 80);
    reverb->properties.set("uiopen_Generic", false);
    // The chain runs input, reverb, output, in the order the CONNECTION elements have in the
    // expected document.
    connectStereo(graph, 1, 3);
    connectStereo(graph, 3, 2);

    const auto file = folder.getChildFile("reverb.efx");
    ASSERT_TRUE(graph.saveDocument(file).wasOk());
    const std::string expected = referenceFile(reverbEffectDocument);
    // The size is compared first for a readable failure; the contents go through EXPECT_TRUE,
    // which does not print two encrypted files.
    EXPECT_EQ(fileBytes(file).size(), expected.size());
    EXPECT_TRUE(fileBytes(file) == expected);
    // Compares the plain XML as well, so that a difference in the document can be read in the
    // test's output.
    EXPECT_EQ(graph.createXml()->toString().toStdString(), reverbEffectDocument);
}

// Checks the other direction: the same hand-made bytes are loaded, the result is examined, and
// saving it must reproduce them. Together with the test above this shows that nothing is lost or
// reordered on the way through the graph.
TEST_F(FilterGraphTest, LoadsAHandWrittenFileAndSavesItBackUnchanged)
{
    const auto file = writeFile("hand.efx", referenceFile(reverbEffectDocument));
    // The graph starts with its own nodes 1 and 2, so the load also shows that these are replaced
    // and not added to.
    FilterGraph graph(formats, pluginFolder);
    ASSERT_TRUE(graph.loadDocument(file).wasOk());
    EXPECT_EQ(nodesOf(graph), (std::vector<std::string>{"1 Audio Input", "2 Audio Output", "3 Reverb"}));
    EXPECT_EQ(connectionsOf(graph), (std::vector<std::string>{"1:0>3:0", "1:1>3:1", "3:0>2:0", "3:1>2:1"}));
    EXPECT_EQ(graph.getNodePosition(NodeID(3)), juce::Point<double>(0.25, 0.5));
    const auto* reverb = graph.graph.getNodeForId(NodeID(3));
    EXPECT_EQ(int(reverb->properties["uiLastX_Generic"]), 120);
    // The flag was read from "0" as an integer, so it must still count as false.
    EXPECT_FALSE(bool(reverb->properties["uiopen_Generic"]));

    const auto copy = folder.getChildFile("copy.efx");
    ASSERT_TRUE(graph.saveDocument(copy).wasOk());
    EXPECT_TRUE(fileBytes(copy) == fileBytes(file));
}

namespace
{
/** A FILTER element of a built-in type, written by hand. */
std::string filter(const std::string& uid, const std::string& name, const std::string& extra = {})
{
    // The ID is text so that tests can pass values that are no number at all. Everything but the
    // name is blank or the same for all types, so the plug-in has to be found by its name. The
    // extra text lands beside PLUGIN, where STATE and LAYOUT belong.
    return "<FILTER uid=\"" + uid + "\" x=\"0.5\" y=\"0.5\"><PLUGIN name=\"" + name
           + "\" format=\"Internal\" category=\"\" manufacturer=\"\" version=\"\" file=\"\" uniqueId=\"0\""
             " isInstrument=\"0\" fileTime=\"0\" infoUpdateTime=\"0\" numInputs=\"2\" numOutputs=\"2\""
             " isShell=\"0\" uid=\"0\"/>"
           + extra + "</FILTER>";
}

// Takes any integers, including channels and nodes that do not exist.
std::string connection(int src, int srcChannel, int dst, int dstChannel)
{
    return "<CONNECTION srcFilter=\"" + std::to_string(src) + "\" srcChannel=\"" + std::to_string(srcChannel)
           + "\" dstFilter=\"" + std::to_string(dst) + "\" dstChannel=\"" + std::to_string(dstChannel) + "\"/>";
}

// Everything sits on one line, unlike the writer's layout, which is fine for loading but would not
// survive a byte comparison after saving.
std::string graphDocument(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<FILTERGRAPH>" + body + "</FILTERGRAPH>\r\n";
}
} // namespace

TEST_F(FilterGraphTest, BadFilesFailWithTheirMessageAndLeaveTheGraphAlone)
{
    const std::string good = referenceFile(reverbEffectDocument);
    // The empty document has 71 characters; with the NUL that is 72, a full block count, so eight
    // bytes of 8 follow. Setting the last one to 0 gives a length outside 1 to 8 while the size of
    // 80 stays a multiple of 8.
    std::string badPadding = paddedGraphPlaintext(graphDocument(""));
    badPadding.back() = 0;
    const auto key = sonaro::EffectKey::fromHex(SONARO_TEST_EFFECT_KEY);
    const sonaro::testing::ReferenceBlowfish cipher({key->begin(), key->end()});
    struct Case
    {
        const char* what;
        std::string bytes;
        const char* message;
    };
    // The first message covers failures up to decryption, the second a file that decrypts but does
    // not hold the right document. The truncated case is cut to whole blocks, for example 3000
    // bytes to 1500 / 8 * 8 = 1496, so that the missing padding is what fails and not the length.
    const Case cases[] = {
        {"empty", "", "Read effect failed"},
        {"truncated", good.substr(0, good.size() / 2 / 8 * 8), "Read effect failed"},
        {"not a multiple of 8", good.substr(0, good.size() - 3), "Read effect failed"},
        {"bad padding", cipher.encryptBlocks(badPadding), "Read effect failed"},
        {"not XML", referenceFile("this is no document"), "Not a valid filter graph file"},
        {"wrong root", referenceFile("<?xml version=\"1.0\"?><FILTERS/>"), "Not a valid filter graph file"},
        {"plain text", graphDocument(""), "Read effect failed"},
    };
    for (const auto& c : cases)
    {
        // A fresh graph for each case, filled with more than a new document has, so that a load
        // that cleared the graph before failing would be noticed.
        FilterGraph graph(formats, pluginFolder);
        juce::String error;
        graph.addPluginNow(internalType("Reverb"), {0.1, 0.2}, error);
        connectStereo(graph, 1, 3);
        // The XML holds nodes, places, states, layouts and connections, so comparing it before and
        // after covers the whole effect.
        const auto before = graph.createXml()->toString();
        const auto result = graph.loadDocument(writeFile("bad.efx", c.bytes));
        EXPECT_TRUE(result.failed()) << c.what;
        EXPECT_EQ(result.getErrorMessage(), c.message) << c.what;
        EXPECT_EQ(graph.createXml()->toString(), before) << c.what;
    }
}

TEST_F(FilterGraphTest, ANodeThatCannotBeMadeIsLeftOutWithItsConnections)
{
    // The path is from another system and the plug-in folder is empty, so the VST cannot be made.
    // STATE and LAYOUT are absent, as both are optional.
    const std::string missingVst =
        "<FILTER uid=\"3\" x=\"0.5\" y=\"0.5\"><PLUGIN name=\"Gone\" format=\"VST\" category=\"Effect\""
        " manufacturer=\"x\" version=\"1\" file=\"C:\\plugins\\Gone.dll\" uniqueId=\"1\" isInstrument=\"0\""
        " fileTime=\"0\" infoUpdateTime=\"0\" numInputs=\"2\" numOutputs=\"2\" isShell=\"0\" uid=\"1\"/></FILTER>";
    // Node 3 sits in the middle of one chain: 1 to 3 and 3 to 4 must vanish with it, while both
    // connections from 4 to 2 stay.
    const std::string body = filter("1", "Audio Input") + filter("2", "Audio Output") + missingVst
                             + filter("4", "Reverb") + connection(1, 0, 3, 0) + connection(3, 0, 4, 0)
                             + connection(4, 0, 2, 0) + connection(4, 1, 2, 1);
    FilterGraph graph(formats, pluginFolder);
    ASSERT_TRUE(graph.loadDocument(writeFile("chain.efx", referenceFile(graphDocument(body)))).wasOk());
    // The reverb keeps the ID 4 from the file; closing the gap would break the connections that
    // name it.
    EXPECT_EQ(nodesOf(graph), (std::vector<std::string>{"1 Audio Input", "2 Audio Output", "4 Reverb"}));
    EXPECT_EQ(connectionsOf(graph), (std::vector<std::string>{"4:0>2:0", "4:1>2:1"}));
    // The plug-in left out is named, with the file it was looked for under.
    EXPECT_EQ(graph.getUnavailablePlugins(), juce::StringArray("Gone (Gone.dll)"));

    // The next effect starts a new list.
    ASSERT_TRUE(graph.loadDocument(writeFile("plain.efx", referenceFile(graphDocument(filter("1", "Audio Input")))))
                    .wasOk());
    EXPECT_TRUE(graph.getUnavailablePlugins().isEmpty());
}

TEST_F(FilterGraphTest, HostileNodesAndConnectionsAreSkipped)
{
    // The refused IDs each fail differently: 0 is below the range, "-5" has a sign, 4294967296 is
    // above the signed 32-bit limit, the twenty-digit one is too long, and "abc" and "" are no
    // numbers. Node 8 is valid but carries an undecodable state and bus indexes on both sides of
    // the allowed 0 to 15; those parts are ignored and the node stays.
    const std::string body =
        filter("1", "Audio Input") + filter("2", "Audio Output")
        + filter("0", "Reverb") + filter("-5", "Reverb") + filter("4294967296", "Reverb")
        + filter("99999999999999999999", "Reverb") + filter("abc", "Reverb") + filter("", "Reverb")
        + filter("1", "Reverb") // a second node 1
        + filter("7", "No Such Thing")
        + filter("8", "Reverb", "<STATE>@@@ not base 64 \x01</STATE><LAYOUT><INPUTS><BUS index=\"-1\" layout=\"L R\"/>"
                                "<BUS index=\"2000000000\" layout=\"L R\"/></INPUTS><OUTPUTS><BUS index=\"0\""
                                " layout=\"nonsense words\"/></OUTPUTS></LAYOUT>")
        + connection(1, 0, 8, 0) + connection(1, 7, 8, 0) + connection(1, -1, 8, 1) + connection(8, 0, 9, 0)
        + connection(8, 0, 2, 4096) + connection(8, 1, 8, 1) + connection(1, 1, 2, 99999);
    FilterGraph graph(formats, pluginFolder);
    // The load still succeeds: bad elements are dropped one by one and do not fail the document.
    ASSERT_TRUE(graph.loadDocument(writeFile("hostile.efx", referenceFile(graphDocument(body)))).wasOk());
    EXPECT_EQ(nodesOf(graph), (std::vector<std::string>{"1 Audio Input", "2 Audio Output", "8 Reverb"}));
    // Channels -1 and 99999 fail the file's range check. The rest get as far as the graph, which
    // refuses them: the input has no channel 7, node 9 does not exist, 4096 would join audio to
    // MIDI, and node 8 may not feed itself.
    EXPECT_EQ(connectionsOf(graph), (std::vector<std::string>{"1:0>8:0"}));
}

TEST_F(FilterGraphTest, UnknownBuiltInNameIsRefused)
{
    juce::String error;
    // No built-in type has this name, so the description passed on is empty and creation must give
    // null with its error text.
    auto made = sonaro::InternalPluginFormat::create(internalType("Nothing"), error);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(error, "Invalid internal filter name");
}
