#pragma once

#include "rack/PinComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace sonaro
{

class GraphEditorPanel;

/** One node's box in the rack editor (150 x 60): its picture, name, pins,
    the settings button "setPluginBtn" (opens the plug-in's window), the
    bypass button "passPluginBtn" and the node menu on the right button.
    Dragging moves the node; its place is kept as fractions of the editor. */
class FilterComponent : public juce::Component
{
public:
    enum MenuItem
    {
        deleteItem = 1,
        disconnectItem = 2,
        bypassItem = 3,
        showEditorItem = 10,
    };

    FilterComponent(GraphEditorPanel& editor, juce::AudioProcessorGraph::NodeID node);

    const juce::AudioProcessorGraph::NodeID node;

    /** Rebuilds pins and places the box from the node's position. */
    void update();
    /** A pin's centre in the editor's coordinates. */
    std::optional<juce::Point<float>> pinPosition(int channel, bool isInput) const;

    /** What the node menu's items do. */
    void runMenuItem(int item);
    juce::PopupMenu createMenu() const;

    juce::ShapeButton setPluginBtn{"setPluginBtn", juce::Colours::black, juce::Colours::darkgrey,
                                   juce::Colours::grey};
    juce::ShapeButton passPluginBtn{"passPluginBtn", {}, {}, {}};

    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

private:
    juce::AudioProcessorGraph::Node::Ptr getNode() const;
    void showBypassColour();

    GraphEditorPanel& editor;
    juce::OwnedArray<PinComponent> pins;
    juce::Point<int> originalPosition;
    int inputs = 0, outputs = 0;
    juce::String name;
};

} // namespace sonaro
