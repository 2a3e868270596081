#pragma once

#include "rack/ConnectorComponent.h"
#include "rack/FilterComponent.h"
#include "rack/FilterGraph.h"
#include "rack/RackArt.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace sonaro
{

/** The rack editor: one FilterComponent per node, the connections between
    their pins, the plug-in menu on a right click on the background, and
    plug-ins dropped from the plug-in list. Message 3 (an effect chosen in
    the library: "category/name") loads effect/<text>.efx into the graph,
    without asking about unsaved changes and quietly on failure. */
class GraphEditorPanel : public juce::Component,
                         public juce::DragAndDropTarget,
                         public juce::MessageListener,
                         private juce::ChangeListener
{
public:
    /** Who offers the plug-ins of the background menu (the rack window). */
    class PluginMenu
    {
    public:
        virtual ~PluginMenu() = default;
        virtual void addPluginItems(juce::PopupMenu& menu) = 0;
        virtual std::optional<juce::PluginDescription> chosenType(int menuResult) = 0;
    };

    /** typeForRow: the plug-in list's type for a 1-based row number. */
    GraphEditorPanel(FilterGraph& graph, const RackArt& art, juce::File effectFolder,
                     std::function<std::optional<juce::PluginDescription>(int row)> typeForRow);
    ~GraphEditorPanel() override;

    FilterGraph& graph() { return filterGraph; }
    const RackArt& art() const { return rackArt; }
    void setPluginMenu(PluginMenu* menu) { pluginMenu = menu; }

    void updateComponents();
    FilterComponent* componentFor(juce::AudioProcessorGraph::NodeID node) const;
    std::optional<juce::Point<float>> pinPosition(juce::AudioProcessorGraph::NodeAndChannel pin, bool isInput) const;
    int connectorCount() const { return connectors.size(); }

    void beginConnectorDrag(juce::AudioProcessorGraph::NodeAndChannel source,
                            juce::AudioProcessorGraph::NodeAndChannel destination, const juce::MouseEvent& e);
    void dragConnector(const juce::MouseEvent& e);
    void endDraggingConnector(const juce::MouseEvent& e);

    /** Loads effect/<category/name>.efx when it exists (message 3). A file that
        cannot be read, or plug-ins it needs that cannot be made, are told through
        onEffectProblem. */
    void loadChosenEffect(const juce::String& categoryAndName);

    /** Shows the user a "提示" text about a chosen effect that cannot run whole. */
    std::function<void(const juce::String& text)> onEffectProblem;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseDown(const juce::MouseEvent& e) override;
    void handleMessage(const juce::Message& message) override;

    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;

private:
    void changeListenerCallback(juce::ChangeBroadcaster*) override;
    PinComponent* pinAt(juce::Point<float> position) const;

    FilterGraph& filterGraph;
    const RackArt& rackArt;
    const juce::File effectFolder;
    std::function<std::optional<juce::PluginDescription>(int)> typeForRow;
    PluginMenu* pluginMenu = nullptr;
    juce::OwnedArray<FilterComponent> nodes;
    juce::OwnedArray<ConnectorComponent> connectors;
    std::unique_ptr<ConnectorComponent> draggingConnector;
};

} // namespace sonaro
