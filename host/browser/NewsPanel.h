#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The forum page of the right panel.

    Shows only its name until its subsystem is built in. */
class NewsPanel : public juce::Component
{
public:
    NewsPanel();

    void paint(juce::Graphics& g) override;
};
