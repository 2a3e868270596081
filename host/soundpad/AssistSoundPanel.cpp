#include "soundpad/AssistSoundPanel.h"

AssistSoundPanel::AssistSoundPanel()
{
    setName("AssistSoundPanel");
}

void AssistSoundPanel::paint(juce::Graphics& g)
{
    g.setColour(findColour(juce::Label::textColourId));
    g.setFont(20.0f);
    g.drawText(getName(), getLocalBounds(), juce::Justification::centred);
}
