#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The recording-studio page of the right panel.

    Shows only its name until its subsystem is built in. */
class RecordStudioPanel : public juce::Component
{
public:
    RecordStudioPanel();

    void paint(juce::Graphics& g) override;
};
