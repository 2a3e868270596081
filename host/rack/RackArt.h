#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace sonaro
{

/** The rack editor's pictures from the program's "images" folder
    ("golden-background.png", "input-pin.png", "output-pin.png"); a picture
    that is missing is drawn instead. Message thread. */
class RackArt
{
public:
    explicit RackArt(juce::File imagesFolder);

    const juce::Image& nodeBackground() const { return background; }
    const juce::Image& pin(bool isInput) const { return isInput ? inputPin : outputPin; }

private:
    juce::Image background, inputPin, outputPin;
};

} // namespace sonaro
