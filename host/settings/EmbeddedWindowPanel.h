#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A panel that holds the place of a native child window of the main window
    made by another process (an embedded browser page), found by its window
    name. On resize the window is moved and sized to the panel's area (its
    bounds, given by areaFor, in the panel's coordinates); when the panel is
    shown or hidden, so is the window, also when that comes from one of its
    parents (another page or tab chosen) or a parent moves. Until the window
    exists, a showing panel looks for it every 200 ms. Message thread. */
class EmbeddedWindowPanel : public juce::Component, private juce::Timer
{
public:
    EmbeddedWindowPanel(juce::String windowName,
                        std::function<juce::Rectangle<int>(juce::Rectangle<int> panel)> areaFor);
    ~EmbeddedWindowPanel() override;

    const juce::String& getWindowName() const { return windowName; }
    /** The native window once found, 0 before. */
    unsigned long getEmbeddedWindow() const { return window; }

    void resized() override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;

private:
    /** Parents' moves, visibility and window changes. */
    class ParentWatcher : public juce::ComponentMovementWatcher
    {
    public:
        explicit ParentWatcher(EmbeddedWindowPanel& panel);
        void componentMovedOrResized(bool, bool) override { owner.update(); }
        void componentPeerChanged() override { owner.update(); }
        void componentVisibilityChanged() override { owner.update(); }

    private:
        EmbeddedWindowPanel& owner;
    };

    void timerCallback() override;
    /** Finds and places the window; shows it when the panel is showing, else hides it. */
    void update();

    const juce::String windowName;
    const std::function<juce::Rectangle<int>(juce::Rectangle<int>)> areaFor;
    unsigned long window = 0;
    unsigned long parentWindow = 0;
    ParentWatcher watcher{*this};
};
