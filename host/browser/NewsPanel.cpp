#include "browser/NewsPanel.h"

NewsPanel::NewsPanel()
{
    setName("NewsPanel");
}

void NewsPanel::paint(juce::Graphics& g)
{
    g.setColour(findColour(juce::Label::textColourId));
    g.setFont(20.0f);
    g.drawText(getName(), getLocalBounds(), juce::Justification::centred);
}
