#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The online-sounds tab ("在线音效"): holds the place of the browser window
    that shows the online sound shop. Until the embedded browser exists the
    tab stays empty. Message thread. */
class OnlineSoundPanel : public juce::Component
{
public:
    OnlineSoundPanel() { setName("OnlineSoundPanel"); }
};
