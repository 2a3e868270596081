/*
 * Paints the switch from its toggle state and the hover flag, at fixed pixel positions.
 */
#include "engine/MyToggle.h"

namespace sonaro
{

MyToggle::MyToggle(const juce::String& text) : juce::ToggleButton(text)
{
    setSize(120, 20);
}

void MyToggle::paintButton(juce::Graphics& g, bool highlighted, bool)
{
    const bool on = getToggleState();
    const auto accent = juce::Colour(0xff39c0d0);
    const auto track = juce::Rectangle<float>(1.0f, 1.0f, 38.0f, 18.0f);
    g.setColour(on ? accent.withAlpha(0.35f) : juce::Colour(0xff3a4248));
    g.fillRoundedRectangle(track, 9.0f);
    g.setColour(on ? accent : juce::Colour(0xff8a9298));
    g.drawRoundedRectangle(track, 10.0f, 2.0f);
    // Drawn 3 left of the constant, so the knob covers x = 22 to 38 when on and 2 to 18 when off,
    // inside the track's 1 to 39.
    g.fillEllipse(float(on ? knobXOn : knobXOff) - 3.0f, 2.0f, 16.0f, 16.0f);

    g.setColour(highlighted ? juce::Colours::white : juce::Colour(0xffd8dde0));
    g.setFont(13.0f);
    g.drawText(getButtonText(), 48, 0, 95, 20, juce::Justification::centredLeft);
}

} // namespace sonaro
