#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A panel that holds the place of a native child window of the main window
    made by another process (an embedded browser page), found by its window
    name. On resize the window is moved and sized to the panel's area (its
    bounds, given by areaFor, in the panel's coordinates); when the panel is
    shown or hidden, so is the window. Until the window exists, a showing
    panel looks for it every 200 ms. Message thread. */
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
    void timerCallback() override;
    /** Finds and places the window; shows it when the panel is showing, else hides it. */
    void update();

    const juce::String windowName;
    const std::function<juce::Rectangle<int>(juce::Rectangle<int>)> areaFor;
    unsigned long window = 0;
    unsigned long parentWindow = 0;
};
