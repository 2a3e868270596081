/*
 * Owns the open windows and looks them up by node ID and type. Showing a window reuses the one
 * found or creates it with a callback that hides it and posts its deletion. Closing by node, or
 * closing all, deletes at once.
 */
#include "rack/PluginWindows.h"

namespace sonaro
{

PluginWindows::~PluginWindows()
{
    closeAllWindows();
}

PluginWindow* PluginWindows::find(juce::AudioProcessorGraph::NodeID node, PluginWindowType type) const
{
    for (auto* window : windows)
        if (window->node->nodeID == node && window->type == type)
            return window;
    return nullptr;
}

void PluginWindows::showWindow(juce::AudioProcessorGraph::Node::Ptr node, PluginWindowType type)
{
    auto* window = find(node->nodeID, type);
    if (window == nullptr)
        window = windows.add(new PluginWindow(node, type, [this](PluginWindow& closed) {
            // Deleted after the button's own call has returned.
            juce::MessageManager::callAsync([self = juce::WeakReference<PluginWindows>(this),
                                             target = juce::Component::SafePointer<PluginWindow>(&closed)] {
                // Either may be gone when the message runs: the owner destroyed, or the window
                // already removed by closeWindowsFor.
                if (self != nullptr && target != nullptr)
                    self->windows.removeObject(target.getComponent());
            });
            closed.setVisible(false);
        }));
    window->toFront(true);
}

void PluginWindows::closeWindowsFor(juce::AudioProcessorGraph::NodeID node)
{
    // Runs backwards because removing a window shifts the later ones down.
    for (int i = windows.size(); --i >= 0;)
        if (windows[i]->node->nodeID == node)
            windows.remove(i);
}

void PluginWindows::closeAllWindows()
{
    windows.clear();
}

void PluginWindows::bringAllToFront()
{
    // Passing false raises the windows without taking the keyboard focus.
    for (auto* window : windows)
        window->toFront(false);
}

} // namespace sonaro
