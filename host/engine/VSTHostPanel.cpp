#include "engine/VSTHostPanel.h"

VSTHostPanel::VSTHostPanel()
{
    setName("VSTHostPanel");
}

void VSTHostPanel::paint(juce::Graphics& g)
{
    g.setColour(findColour(juce::Label::textColourId));
    g.setFont(20.0f);
    g.drawText(getName(), getLocalBounds(), juce::Justification::centred);
}
