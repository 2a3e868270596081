#pragma once

#include "settings/EmbeddedWindowPanel.h"

/** The online effect tab of the engine panel: holds the place of the browser
    window of the online effect shop ("sonaro-downeffect-wnd-89757"), filling
    the tab 5 pixels in from its right and bottom edges. Needs nothing of the
    browser but the window's name, so the engine page can hold it. Message thread. */
class VSTOnlinePanel : public EmbeddedWindowPanel
{
public:
    VSTOnlinePanel()
        : EmbeddedWindowPanel("sonaro-downeffect-wnd-89757",
                              [](juce::Rectangle<int> panel) {
                                  return panel.withTrimmedRight(5).withTrimmedBottom(5);
                              })
    {
        setName("VSTOnlinePanel");
    }
};
