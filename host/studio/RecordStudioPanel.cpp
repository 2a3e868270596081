#include "studio/RecordStudioPanel.h"

RecordStudioPanel::RecordStudioPanel()
{
    setName("RecordStudioPanel");
}

void RecordStudioPanel::paint(juce::Graphics& g)
{
    g.setColour(findColour(juce::Label::textColourId));
    g.setFont(20.0f);
    g.drawText(getName(), getLocalBounds(), juce::Justification::centred);
}
