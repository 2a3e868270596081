#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace sonaro
{

/** A switch of the engine page: a rounded track 40 × 20 with a 16 × 16
    knob, at the right when on and at the left when off, and its text
    beside it. Clicking flips it and calls onClick. */
class MyToggle : public juce::ToggleButton
{
public:
    explicit MyToggle(const juce::String& text);

    /** Where the knob's left edge sits in the track. */
    static constexpr int knobXOn = 25, knobXOff = 5;

    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;
};

} // namespace sonaro
