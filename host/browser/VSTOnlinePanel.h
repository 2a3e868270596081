#pragma once

#include "browser/BrowserWindows.h"
#include "settings/EmbeddedWindowPanel.h"

/** The online effect tab of the engine panel: holds the place of the browser
    window of the online effect shop, filling the tab 5 pixels in from its
    right and bottom edges. Message thread. */
class VSTOnlinePanel : public EmbeddedWindowPanel
{
public:
    VSTOnlinePanel()
        : EmbeddedWindowPanel(BrowserWindows::downloadEffect,
                              [](juce::Rectangle<int> panel) {
                                  return panel.withTrimmedRight(5).withTrimmedBottom(5);
                              })
    {
        setName("VSTOnlinePanel");
    }
};
