#pragma once

#include "rack/FilterGraph.h"
#include "rack/PluginWindow.h"

namespace sonaro
{

/** The open plug-in windows of one effect graph, at most one per node and
    type. Message thread. */
class PluginWindows : public FilterGraph::Windows
{
public:
    ~PluginWindows() override;

    void showWindow(juce::AudioProcessorGraph::Node::Ptr node, PluginWindowType type) override;
    void closeWindowsFor(juce::AudioProcessorGraph::NodeID node) override;
    void closeAllWindows() override;

    int size() const { return windows.size(); }
    PluginWindow* find(juce::AudioProcessorGraph::NodeID node, PluginWindowType type) const;
    void bringAllToFront();

private:
    juce::OwnedArray<PluginWindow> windows;

    JUCE_DECLARE_WEAK_REFERENCEABLE(PluginWindows)
};

} // namespace sonaro
