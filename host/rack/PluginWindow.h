#pragma once

#include "rack/PluginWindowType.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace sonaro
{

/** A desktop window showing one rack node: its plug-in's own editor (an X11
    editor embedded by JUCE where the plug-in has one, else JUCE's generic
    editor), the generic editor, its program list or its buses. Opening sets
    the node's "uiopen_<T>"; moving stores "uiLastX_<T>"/"uiLastY_<T>";
    closing clears "uiopen_<T>" and asks the owner to delete the window.
    Message thread. */
class PluginWindow : public juce::DocumentWindow
{
public:
    PluginWindow(juce::AudioProcessorGraph::Node::Ptr node, PluginWindowType type,
                 std::function<void(PluginWindow&)> onClose);
    ~PluginWindow() override;

    const juce::AudioProcessorGraph::Node::Ptr node;
    const PluginWindowType type;

    void moved() override;
    void closeButtonPressed() override;

private:
    static juce::Component* createContent(juce::AudioProcessor& processor, PluginWindowType type);

    std::function<void(PluginWindow&)> onClose;
};

} // namespace sonaro
