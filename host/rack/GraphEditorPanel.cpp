/*
 * Shows the effect graph as boxes and connectors and turns mouse work into changes of the graph.
 * The graph is the only truth: drops, menu choices and finished drags change it, and
 * updateComponents() then makes the components match, called by the graph's change notice, by a
 * resize or at the end of a drag. Positions go to the graph as fractions of the panel's size.
 * Chosen effects are loaded into the same graph, and problems are handed to a callback.
 */
#include "rack/GraphEditorPanel.h"

#include "rack/EffectLibrary.h"
#include "rack/EffectProblems.h"
#include "settings/MyMessage.h"

namespace sonaro
{

using Graph = juce::AudioProcessorGraph;

GraphEditorPanel::GraphEditorPanel(FilterGraph& g, const RackArt& art, juce::File effects,
                                   std::function<std::optional<juce::PluginDescription>(int)> rowType)
    : filterGraph(g), rackArt(art), effectFolder(std::move(effects)), typeForRow(std::move(rowType))
{
    setName("GraphEditorPanel");
    filterGraph.graph.addChangeListener(this);
    setOpaque(true);
}

GraphEditorPanel::~GraphEditorPanel()
{
    // Unregistering comes first so that no change notice can rebuild components while they are
    // being cleared.
    filterGraph.graph.removeChangeListener(this);
    draggingConnector.reset();
    nodes.clear();
    connectors.clear();
}

void GraphEditorPanel::paint(juce::Graphics& g)
{
    g.fillAll(findColour(juce::ResizableWindow::backgroundColourId).darker(0.3f));
}

void GraphEditorPanel::resized()
{
    // Nodes are placed by fractions of the panel's size, so a new size means new pixel positions.
    updateComponents();
}

void GraphEditorPanel::changeListenerCallback(juce::ChangeBroadcaster*)
{
    updateComponents();
}

// Gives null for a node that has no component yet, as happens between a graph change and the next
// updateComponents().
FilterComponent* GraphEditorPanel::componentFor(Graph::NodeID node) const
{
    for (auto* component : nodes)
        if (component->node == node)
            return component;
    return nullptr;
}

std::optional<juce::Point<float>> GraphEditorPanel::pinPosition(Graph::NodeAndChannel pin, bool isInput) const
{
    if (auto* component = componentFor(pin.nodeID))
        return component->pinPosition(pin.channelIndex, isInput);
    return std::nullopt;
}

// Removes what the graph no longer has, adds what is new, then refreshes everything. Nodes come
// before connectors because pinPosition() answers from the node components. Components that still
// match are kept, not rebuilt.
void GraphEditorPanel::updateComponents()
{
    // Runs backwards because a removal shifts the later entries down.
    for (int i = nodes.size(); --i >= 0;)
        if (filterGraph.graph.getNodeForId(nodes[i]->node) == nullptr)
            nodes.remove(i);
    for (auto* node : filterGraph.graph.getNodes())
        if (componentFor(node->nodeID) == nullptr)
            addAndMakeVisible(nodes.add(new FilterComponent(*this, node->nodeID)), 0);
    for (auto* component : nodes)
        component->update();

    const auto connections = filterGraph.graph.getConnections();
    // Connections are compared by value, so a connector survives as long as the graph has the same
    // source and destination.
    for (int i = connectors.size(); --i >= 0;)
        if (std::find(connections.begin(), connections.end(), connectors[i]->connection) == connections.end())
            connectors.remove(i);
    for (const auto& connection : connections)
    {
        const bool shown = std::any_of(connectors.begin(), connectors.end(),
                                       [&](auto* c) { return c->connection == connection; });
        if (!shown)
        {
            auto* connector = connectors.add(new ConnectorComponent(*this));
            connector->connection = connection;
            addAndMakeVisible(connector);
        }
    }
    for (auto* connector : connectors)
        connector->update();
    repaint();
}

void GraphEditorPanel::mouseDown(const juce::MouseEvent& e)
{
    if (!e.mods.isPopupMenu() || pluginMenu == nullptr)
        return;
    juce::PopupMenu menu;
    pluginMenu->addPluginItems(menu);
    // The menu answers later, when the event is gone, so the click position is copied now.
    const auto at = e.position;
    menu.showMenuAsync({}, [safe = juce::Component::SafePointer<GraphEditorPanel>(this), at](int result) {
        // By the time of the answer the panel may have been deleted or its menu source cleared; 0
        // means the menu was dismissed without a choice.
        if (safe == nullptr || result == 0 || safe->pluginMenu == nullptr)
            return;
        if (const auto type = safe->pluginMenu->chosenType(result))
            safe->filterGraph.addPlugin(*type, {at.x / double(safe->getWidth()), at.y / double(safe->getHeight())});
    });
}

PinComponent* GraphEditorPanel::pinAt(juce::Point<float> position) const
{
    for (auto* node : nodes)
        for (auto* child : node->getChildren())
            if (auto* pin = dynamic_cast<PinComponent*>(child))
                if (pin->getBounds().toFloat().expanded(4.0f).contains(position - node->getPosition().toFloat()))
                    return pin;
    return nullptr;
}

void GraphEditorPanel::beginConnectorDrag(Graph::NodeAndChannel source, Graph::NodeAndChannel destination,
                                          const juce::MouseEvent& e)
{
    // The connector being dragged is held apart from the others, so updateComponents() does not
    // remove it for being absent from the graph. The end still to be found is marked by an empty
    // node id.
    draggingConnector = std::make_unique<ConnectorComponent>(*this);
    draggingConnector->connection = {source, destination};
    addAndMakeVisible(*draggingConnector);
    draggingConnector->toFront(false);
    dragConnector(e);
}

void GraphEditorPanel::dragConnector(const juce::MouseEvent& e)
{
    if (draggingConnector == nullptr)
        return;
    // The event may come from a pin or another child, so its position is converted to the panel's
    // coordinates.
    const auto at = e.getEventRelativeTo(this).position;
    auto connection = draggingConnector->connection;
    if (auto* pin = pinAt(at))
    {
        // Only a pin of the fitting direction can fill the loose end: an output as source, an
        // input as destination.
        if (connection.source.nodeID == Graph::NodeID() && pin->isInput == false)
            connection.source = pin->pin;
        else if (connection.destination.nodeID == Graph::NodeID() && pin->isInput)
            connection.destination = pin->pin;
        if (filterGraph.graph.canConnect(connection))
        {
            draggingConnector->connection = connection;
            draggingConnector->update();
            return;
        }
    }
    if (draggingConnector->connection.source.nodeID == Graph::NodeID())
        draggingConnector->dragStart(at);
    else
        draggingConnector->dragEnd(at);
}

void GraphEditorPanel::endDraggingConnector(const juce::MouseEvent& e)
{
    if (draggingConnector == nullptr)
        return;
    // Copied before the reset, which destroys the connector that holds it.
    auto connection = draggingConnector->connection;
    draggingConnector.reset();
    if (auto* pin = pinAt(e.getEventRelativeTo(this).position))
    {
        if (connection.source.nodeID == Graph::NodeID() && !pin->isInput)
            connection.source = pin->pin;
        else if (connection.destination.nodeID == Graph::NodeID() && pin->isInput)
            connection.destination = pin->pin;
        // The graph has the last word: a connection it refuses, such as a duplicate, leaves the
        // changed flag alone.
        if (filterGraph.graph.addConnection(connection))
            filterGraph.setChangedFlag(true);
    }
    // Called directly so that the result shows at once, without waiting for the graph's change
    // notice.
    updateComponents();
}

void GraphEditorPanel::loadChosenEffect(const juce::String& categoryAndName)
{
    const auto file = EffectLibrary(effectFolder).fileFor(categoryAndName);
    // A name that leads to no existing file is ignored without a message, and the current graph
    // stays.
    if (!file.existsAsFile())
        return;
    const auto result = filterGraph.loadFrom(file, false);
    // A failed load reports the file. A load that worked can still lack plug-ins, and then those
    // are listed; an effect that loaded whole gives an empty text and no report.
    const auto problem = result.failed() ? unreadableEffectText(file, result.getErrorMessage())
                                         : unavailablePluginsText(categoryAndName, filterGraph.getUnavailablePlugins(),
                                                                  filterGraph.getPluginFolder());
    if (problem.isNotEmpty() && onEffectProblem)
        onEffectProblem(problem);
}

void GraphEditorPanel::handleMessage(const juce::Message& message)
{
    // The same code as effectChosen in the rack page, which calls loadChosenEffect() itself.
    if (const auto* m = dynamic_cast<const MyMessage*>(&message); m != nullptr && m->code == 3)
        loadChosenEffect(m->text1);
}

bool GraphEditorPanel::isInterestedInDragSource(const SourceDetails& details)
{
    // Row numbers arrive as text, so a description without a digit cannot be a drag from the list.
    return details.description.isString() && details.description.toString().containsAnyOf("0123456789");
}

void GraphEditorPanel::itemDropped(const SourceDetails& details)
{
    // Converted to double before dividing; with whole numbers 300 / 750 would give 0 instead of
    // 0.4.
    const auto position = details.localPosition.toDouble();
    // Several rows may come in one drop: "1,4" adds two plug-ins, both at the same point. Rows
    // without a type are skipped, as are all rows when no lookup was given.
    for (const auto& row : juce::StringArray::fromTokens(details.description.toString(), ",", ""))
        if (const auto type = typeForRow ? typeForRow(row.trim().getIntValue()) : std::nullopt)
            filterGraph.addPlugin(*type, {position.x / getWidth(), position.y / getHeight()});
}

} // namespace sonaro
