#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The engine and effect-rack page of the right panel (the cloud rack).

    Shows only its name until its subsystem is built in. */
class VSTHostPanel : public juce::Component
{
public:
    VSTHostPanel();

    void paint(juce::Graphics& g) override;
};
