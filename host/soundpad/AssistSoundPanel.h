#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The sound-pad page of the right panel.

    Shows only its name until its subsystem is built in. */
class AssistSoundPanel : public juce::Component
{
public:
    AssistSoundPanel();

    void paint(juce::Graphics& g) override;
};
