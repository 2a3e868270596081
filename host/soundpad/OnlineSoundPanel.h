#pragma once

#include "settings/EmbeddedWindowPanel.h"

/** The online-sounds tab ("在线音效"): holds the place of the browser window
    "sonaro-downmp3-wnd-89757" that shows the online sound shop, filling the
    tab 5 pixels in from its right and bottom edges. Until the embedded
    browser made that window the tab stays empty. Message thread. */
class OnlineSoundPanel : public EmbeddedWindowPanel
{
public:
    OnlineSoundPanel()
        : EmbeddedWindowPanel("sonaro-downmp3-wnd-89757",
                              [](juce::Rectangle<int> panel) {
                                  return panel.withTrimmedRight(5).withTrimmedBottom(5);
                              })
    {
        setName("OnlineSoundPanel");
    }
};
