/*
 * Builds an effect's graph from a fresh input and output pair, from plug-ins added by hand or from
 * an encrypted XML file, and writes it back as the same kind of XML. Loading runs from bytes to
 * plain text to XML to nodes to connections, and the current graph is cleared only once the XML
 * has parsed with the right root. Each node's place and window state live in its properties, which
 * the restore fills and createXml() reads. The graph is not listened to while a document is built;
 * a pending async update then clears the changed flag and starts listening, so the building itself
 * does not count as an edit.
 */
#include "rack/FilterGraph.h"

#include "rack/EffectFileCipher.h"
#include "rack/PluginPath.h"

#include "settings/Utf8.h"
#include "settings/WholeTextFile.h"
#include "settings/XmlText.h"

namespace sonaro
{

namespace
{
using Node = juce::AudioProcessorGraph::Node;
using IOProcessor = juce::AudioProcessorGraph::AudioGraphIOProcessor;

// JUCE gives a node's MIDI the pseudo-channel 4096, far outside the audio channels, so the range
// check in addConnectionFromXml() needs a case of its own for it.
constexpr int graphMidiChannel = juce::AudioProcessorGraph::midiChannelIndex;
/** More buses than any plug-in has: a file asking for more is ignored there. */
constexpr int maxBusIndex = 16;

/** Node IDs the file may give: the graph numbers from 1, and the program has
    always written them as signed 32-bit decimals. */
std::optional<juce::uint32> nodeIdFrom(const juce::XmlElement& xml, const juce::String& attribute)
{
    // Blanks around the number are tolerated; a missing attribute reads as empty and is refused
    // below.
    const juce::String text = xml.getStringAttribute(attribute).trim();
    // Ten digits always fit in 64 bits, so the conversion below cannot overflow. The digits-only
    // test also turns away a sign: "-5" fails here.
    if (text.isEmpty() || !text.containsOnly("0123456789") || text.length() > 10)
        return std::nullopt;
    // Read as 64 bits so that a ten-digit number too big for an ID is still seen at its true
    // value: "4294967296" passes the length test and is refused by the range test, where a 32-bit
    // read could have wrapped it to 0.
    const juce::int64 value = text.getLargeIntValue();
    if (value < 1 || value > std::numeric_limits<juce::int32>::max())
        return std::nullopt;
    return juce::uint32(value);
}

// Writes one direction's buses in the form readBusLayout() reads. The element is allocated here
// and owned by the caller, who hands it on with addChildElement().
juce::XmlElement* busLayoutXml(const juce::AudioProcessor::BusesLayout& layout, bool isInput)
{
    auto& buses = isInput ? layout.inputBuses : layout.outputBuses;
    auto* xml = new juce::XmlElement(isInput ? "INPUTS" : "OUTPUTS");
    for (int index = 0; index < buses.size(); ++index)
    {
        const auto& set = buses.getReference(index);
        auto* bus = xml->createNewChildElement("BUS");
        bus->setAttribute("index", index);
        // A disabled bus gets a word of its own, because an empty layout text means "leave this
        // bus as it is" to readBusLayout(). A stereo bus is written as "L R".
        bus->setAttribute("layout", set.isDisabled() ? juce::String("disabled") : set.getSpeakerArrangementAsString());
    }
    return xml;
}

/** Reads one direction's buses into the layout, adding or removing buses of
    the plug-in as the file asks, within limits. */
void readBusLayout(juce::AudioProcessor::BusesLayout& layout, juce::AudioProcessor& plugin,
                   const juce::XmlElement& xml, bool isInput)
{
    auto& target = isInput ? layout.inputBuses : layout.outputBuses;
    const auto* buses = xml.getChildByName(isInput ? "INPUTS" : "OUTPUTS");
    // Without the element this direction keeps the buses the plug-in came with.
    if (buses == nullptr)
        return;
    // One more than the highest accepted index, not the number of BUS elements: indexes 0 and 3
    // give 4. An element with no usable BUS gives 0, and the last loop then removes buses as far
    // as the plug-in allows.
    int busesInFile = 0;
    for (auto* bus : buses->getChildWithTagNameIterator("BUS"))
    {
        const int index = bus->getIntAttribute("index", -1);
        if (index < 0 || index >= maxBusIndex)
            continue;
        busesInFile = juce::jmax(busesInFile, index + 1);
        // The plug-in and the layout grow together, since setBusesLayout() expects as many buses
        // in the layout as the plug-in has. When the plug-in refuses another bus, the rest of this
        // direction's list is not read.
        while (plugin.getBusCount(isInput) <= index)
            if (!plugin.addBus(isInput))
                return;
        // Buses the file skips, such as 1 and 2 when it names 0 and 3, take the layout the plug-in
        // already has for them.
        while (target.size() <= index)
            target.add(plugin.getChannelLayoutOfBus(isInput, target.size()));
        const juce::String text = bus->getStringAttribute("layout");
        if (text.isNotEmpty())
            target.getReference(index) = text == "disabled" ? juce::AudioChannelSet::disabled()
                                                            : juce::AudioChannelSet::fromAbbreviatedString(text);
    }
    // Buses come off the end, and the layout drops one only after the plug-in has, which keeps the
    // two counts equal even when the plug-in refuses.
    while (busesInFile < target.size())
    {
        if (!plugin.removeBus(isInput))
            return;
        target.removeLast();
    }
}
} // namespace

// The base class takes the file suffix, the wildcard and the titles of its open and save dialogs.
// The format manager is kept by reference and must outlive this object.
FilterGraph::FilterGraph(juce::AudioPluginFormatManager& formatManager, juce::File folder,
                         juce::ApplicationProperties* applicationProperties)
    : juce::FileBasedDocument(fileSuffix, "*.efx", utf8("加载效果"), utf8("保存效果")),
      formats(formatManager),
      pluginFolder(std::move(folder)),
      properties(applicationProperties)
{
    // Must come before newDocument(): plug-ins are created with the graph's sample rate and block
    // size, and the input and output nodes take their channel counts from the graph.
    graph.setPlayConfigDetails(2, 2, 44100.0, 512);
    newDocument();
}

// Listening and the pending update end first, so that taking the graph down calls nothing back.
// Windows close before the graph is cleared, because a plug-in's editor has to go before its
// processor.
FilterGraph::~FilterGraph()
{
    graph.removeChangeListener(this);
    cancelPendingUpdate();
    if (windows != nullptr)
        windows->closeAllWindows();
    graph.clear();
}

void FilterGraph::setWindows(Windows* newWindows)
{
    windows = newWindows;
}

// The result arrives in a later callback, when this document may be gone; the weak reference
// tells, and the new instance is then simply dropped. The position is captured by value for the
// same reason.
void FilterGraph::addPlugin(const juce::PluginDescription& description, juce::Point<double> position)
{
    formats.createPluginInstanceAsync(
        description, graph.getSampleRate(), graph.getBlockSize(),
        [self = juce::WeakReference<FilterGraph>(this), position](std::unique_ptr<juce::AudioPluginInstance> instance,
                                                                  const juce::String& error) {
            if (self == nullptr)
                return;
            if (instance == nullptr)
            {
                if (self->onCreateFailure)
                    self->onCreateFailure(error);
                else
                    juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon,
                                                           "Couldn't create filter", error);
                return;
            }
            // Done before the node joins the graph, so that the graph sees the plug-in with its
            // final channels.
            instance->enableAllBuses();
            if (auto node = self->graph.addNode(std::move(instance)))
            {
                node->properties.set("x", juce::jlimit(0.0, 1.0, position.x));
                node->properties.set("y", juce::jlimit(0.0, 1.0, position.y));
                self->changed();
            }
        });
}

// Unlike addPlugin() this blocks until the plug-in is made, and a failure is reported only through
// the error text and the null result, with no message box.
Node::Ptr FilterGraph::addPluginNow(const juce::PluginDescription& description, juce::Point<double> position,
                                    juce::String& error)
{
    auto instance = formats.createPluginInstance(description, graph.getSampleRate(), graph.getBlockSize(), error);
    if (instance == nullptr)
        return nullptr;
    instance->enableAllBuses();
    auto node = graph.addNode(std::move(instance));
    if (node != nullptr)
    {
        node->properties.set("x", juce::jlimit(0.0, 1.0, position.x));
        node->properties.set("y", juce::jlimit(0.0, 1.0, position.y));
        changed();
    }
    return node;
}

// An unknown ID is ignored. Properties are not part of the graph's topology, so a caller that
// wants the move to count as an edit calls changed() itself.
void FilterGraph::setNodePosition(NodeID id, juce::Point<double> position)
{
    if (auto* node = graph.getNodeForId(id))
    {
        node->properties.set("x", juce::jlimit(0.0, 1.0, position.x));
        node->properties.set("y", juce::jlimit(0.0, 1.0, position.y));
    }
}

// An unknown ID gives (0, 0), which is also a valid place, so the result does not tell whether the
// node exists.
juce::Point<double> FilterGraph::getNodePosition(NodeID id) const
{
    if (auto* node = graph.getNodeForId(id))
        return {double(node->properties["x"]), double(node->properties["y"])};
    return {};
}

void FilterGraph::clear()
{
    // Before the graph is emptied, as in the destructor: editors must not outlive their
    // processors. No window host is set yet when the constructor gets here.
    if (windows != nullptr)
        windows->closeAllWindows();
    graph.clear();
    changed();
}

void FilterGraph::newDocument()
{
    clear();
    setFile({});
    // Adding the two nodes below must not reach changeListenerCallback(); handleAsyncUpdate()
    // attaches the listener again.
    graph.removeChangeListener(this);
    juce::String error;
    // The temporary processor serves only to supply the description; the node's own one is made by
    // the internal format, which must be registered in the format manager or the node is left out.
    // In a fresh graph the input becomes node 1 and the output node 2.
    addPluginNow(IOProcessor(IOProcessor::audioInputNode).getPluginDescription(), {0.5, 0.05}, error);
    addPluginNow(IOProcessor(IOProcessor::audioOutputNode).getPluginDescription(), {0.5, 0.95}, error);
    // addPluginNow() and clear() have marked the document changed; the update takes that back once
    // the caller has finished.
    triggerAsyncUpdate();
}

// Does nothing for an unknown node or before setWindows(). Built-in plug-ins are told by their
// format name "Internal" and are stopped here, so the window host is not asked about them.
void FilterGraph::showWindow(NodeID id, PluginWindowType type)
{
    auto node = graph.getNodeForId(id);
    if (node == nullptr || windows == nullptr)
        return;
    if (auto* plugin = dynamic_cast<juce::AudioPluginInstance*>(node->getProcessor()))
        if (plugin->getPluginDescription().pluginFormatName == "Internal")
            return;
    windows->showWindow(node, type);
}

juce::String FilterGraph::getDocumentTitle()
{
    if (!getFile().exists())
        return "Unnamed";
    return getFile().getFileNameWithoutExtension();
}

juce::Result FilterGraph::loadDocument(const juce::File& file)
{
    juce::MemoryBlock bytes;
    // The size is tested first so that an oversized file is never read into memory.
    if (file.getSize() > EffectFileCipher::maxFileBytes || !file.loadFileAsData(bytes))
        return juce::Result::fail("Read effect failed");
    const auto text = EffectFileCipher::decrypt(bytes);
    if (!text)
        return juce::Result::fail("Read effect failed");
    const auto xml = parseXml(*text);
    if (xml == nullptr || !xml->hasTagName("FILTERGRAPH"))
        return juce::Result::fail("Not a valid filter graph file");

    // All checks are behind us; from here on the old graph is replaced, and the load succeeds even
    // if some nodes are left out.
    graph.removeChangeListener(this);
    restoreFromXml(*xml);
    triggerAsyncUpdate();
    return juce::Result::ok();
}

juce::Result FilterGraph::saveDocument(const juce::File& file)
{
    const auto xml = createXml();
    const juce::MemoryBlock bytes = EffectFileCipher::encrypt(xml->toString());
    // Replaced whole: a failed or interrupted save leaves the old effect as it was.
    if (!replaceFileBytes(file, bytes.getData(), bytes.getSize()))
        return juce::Result::fail("Write effect failed");
    return juce::Result::ok();
}

juce::File FilterGraph::getLastDocumentOpened()
{
    if (properties == nullptr || properties->getUserSettings() == nullptr)
        return {};
    // The list lives in the user settings, not in this object, so it is read again at each call.
    // Index 0 is the file opened last; an empty list gives an empty File.
    juce::RecentlyOpenedFilesList recent;
    recent.restoreFromString(properties->getUserSettings()->getValue("recentFilterGraphFiles"));
    return recent.getFile(0);
}

void FilterGraph::setLastDocumentOpened(const juce::File& file)
{
    if (properties == nullptr || properties->getUserSettings() == nullptr)
        return;
    juce::RecentlyOpenedFilesList recent;
    recent.restoreFromString(properties->getUserSettings()->getValue("recentFilterGraphFiles"));
    recent.addFile(file);
    properties->getUserSettings()->setValue("recentFilterGraphFiles", recent.toString());
}

std::unique_ptr<juce::XmlElement> FilterGraph::createXml() const
{
    auto xml = std::make_unique<juce::XmlElement>("FILTERGRAPH");
    // Order matters in this loop: attributes and child elements are written in the order they are
    // added, and the tests compare the saved file byte for byte.
    for (auto* node : graph.getNodes())
    {
        auto* plugin = dynamic_cast<juce::AudioPluginInstance*>(node->getProcessor());
        if (plugin == nullptr)
            continue;
        auto* e = xml->createNewChildElement("FILTER");
        e->setAttribute("uid", juce::String(node->nodeID.uid));
        e->setAttribute("x", node->properties["x"].toString());
        e->setAttribute("y", node->properties["y"].toString());
        for (int i = 0; i < pluginWindowTypeCount; ++i)
        {
            const auto type = PluginWindowType(i);
            // The open flag stands for all three values. A window type that was never recorded on
            // the node gets no attributes, and createNodeFromXml() likewise skips it.
            if (node->properties.contains(openProperty(type)))
            {
                e->setAttribute(lastXProperty(type), node->properties[lastXProperty(type)].toString());
                e->setAttribute(lastYProperty(type), node->properties[lastYProperty(type)].toString());
                e->setAttribute(openProperty(type), node->properties[openProperty(type)].toString());
            }
        }
        e->addChildElement(plugin->getPluginDescription().createXml().release());

        juce::MemoryBlock state;
        plugin->getStateInformation(state);
        // JUCE's own base 64 form puts the byte count before a dot, so an empty state is written
        // as "0.".
        e->createNewChildElement("STATE")->addTextElement(state.toBase64Encoding());

        const auto layout = plugin->getBusesLayout();
        auto* layoutXml = e->createNewChildElement("LAYOUT");
        layoutXml->addChildElement(busLayoutXml(layout, true));
        layoutXml->addChildElement(busLayoutXml(layout, false));
    }
    for (const auto& connection : graph.getConnections())
    {
        auto* e = xml->createNewChildElement("CONNECTION");
        e->setAttribute("srcFilter", juce::String(connection.source.nodeID.uid));
        e->setAttribute("srcChannel", connection.source.channelIndex);
        e->setAttribute("dstFilter", juce::String(connection.destination.nodeID.uid));
        e->setAttribute("dstChannel", connection.destination.channelIndex);
    }
    return xml;
}

void FilterGraph::restoreFromXml(const juce::XmlElement& xml)
{
    clear();
    unavailablePlugins.clear();
    // Nodes come before connections, because the graph accepts a connection only when both its
    // ends exist.
    for (auto* e : xml.getChildWithTagNameIterator("FILTER"))
    {
        createNodeFromXml(*e);
        changed();
    }
    for (auto* e : xml.getChildWithTagNameIterator("CONNECTION"))
        addConnectionFromXml(*e);
    graph.removeIllegalConnections();
}

juce::PluginDescription FilterGraph::resolvePluginPath(juce::PluginDescription description) const
{
    // Effect files carry the path of the machine that saved them, so a VST is looked for in this
    // program's plug-in folder instead. Other formats keep their identifier as it is.
    if (description.pluginFormatName == "VST")
        description.fileOrIdentifier =
            PluginPath::inPluginFolder(description.fileOrIdentifier, pluginFolder).getFullPathName();
    return description;
}

void FilterGraph::createNodeFromXml(const juce::XmlElement& xml)
{
    juce::PluginDescription description;
    bool described = false;
    // The first child that reads as a plug-in description wins; STATE and LAYOUT do not.
    for (auto* e : xml.getChildIterator())
        if ((described = description.loadFromXml(*e)))
            break;
    const auto uid = nodeIdFrom(xml, "uid");
    // Tested before the plug-in is made, so a bad element costs no loading. With a duplicate ID
    // the first node stays.
    if (!described || !uid || graph.getNodeForId(NodeID(*uid)) != nullptr)
        return;

    juce::String error;
    const auto resolved = resolvePluginPath(description);
    auto instance = formats.createPluginInstance(resolved, graph.getSampleRate(), graph.getBlockSize(), error);
    if (instance == nullptr)
    {
        // Only a real path yields a file name; a built-in identifier such as "Reverb:" does not,
        // and the plug-in is then listed by name alone.
        const auto file = juce::File::isAbsolutePath(resolved.fileOrIdentifier)
                              ? juce::File(resolved.fileOrIdentifier).getFileName()
                              : juce::String();
        unavailablePlugins.add(file.isEmpty() || file == description.name
                                   ? description.name
                                   : description.name + " (" + file + ")");
        return;
    }

    // The layout is set before the node joins the graph and before the state is restored, so both
    // meet the plug-in with its channels in place. If the plug-in refuses the layout it keeps its
    // own.
    if (auto* layoutXml = xml.getChildByName("LAYOUT"))
    {
        auto layout = instance->getBusesLayout();
        readBusLayout(layout, *instance, *layoutXml, true);
        readBusLayout(layout, *instance, *layoutXml, false);
        instance->setBusesLayout(layout);
    }

    auto node = graph.addNode(std::move(instance), NodeID(*uid));
    if (node == nullptr)
        return;

    if (auto* state = xml.getChildByName("STATE"))
    {
        juce::MemoryBlock bytes;
        // An empty state ("0.") or undecodable text leaves the plug-in at its defaults.
        if (bytes.fromBase64Encoding(state->getAllSubText()) && bytes.getSize() > 0)
            node->getProcessor()->setStateInformation(bytes.getData(), int(bytes.getSize()));
    }

    // A missing attribute reads as 0, and a value of 1.7 is held at 1.
    node->properties.set("x", juce::jlimit(0.0, 1.0, xml.getDoubleAttribute("x")));
    node->properties.set("y", juce::jlimit(0.0, 1.0, xml.getDoubleAttribute("y")));
    for (int i = 0; i < pluginWindowTypeCount; ++i)
    {
        const auto type = PluginWindowType(i);
        if (!xml.hasAttribute(openProperty(type).toString()))
            continue;
        // The position is stored before showWindow() runs, so the window host finds it on the node
        // it is handed.
        node->properties.set(lastXProperty(type), xml.getIntAttribute(lastXProperty(type).toString()));
        node->properties.set(lastYProperty(type), xml.getIntAttribute(lastYProperty(type).toString()));
        node->properties.set(openProperty(type), xml.getIntAttribute(openProperty(type).toString()));
        if (node->properties[openProperty(type)])
            showWindow(node->nodeID, type);
    }
}

void FilterGraph::addConnectionFromXml(const juce::XmlElement& xml)
{
    const auto source = nodeIdFrom(xml, "srcFilter");
    const auto destination = nodeIdFrom(xml, "dstFilter");
    const int sourceChannel = xml.getIntAttribute("srcChannel");
    const int destinationChannel = xml.getIntAttribute("dstChannel");
    // Coarse limits only; whether the nodes have such channels is decided by the graph, whose
    // refusal is ignored here. A missing channel attribute reads as 0.
    const auto channelOk = [](int channel) { return (channel >= 0 && channel < 1024) || channel == graphMidiChannel; };
    if (!source || !destination || !channelOk(sourceChannel) || !channelOk(destinationChannel))
        return;
    graph.addConnection({{NodeID(*source), sourceChannel}, {NodeID(*destination), destinationChannel}});
}

void FilterGraph::changeListenerCallback(juce::ChangeBroadcaster*)
{
    changed();
}

// Runs on the message thread after newDocument() or loadDocument() has returned, and makes the
// finished document the unchanged starting point.
void FilterGraph::handleAsyncUpdate()
{
    setChangedFlag(false);
    graph.removeChangeListener(this);
    graph.addChangeListener(this);
}

} // namespace sonaro
