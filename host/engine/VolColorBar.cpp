/*
 * Moves and draws the level meter: each paint of a bar takes one step of its fall and draws the
 * result, and setLevels hands both bars their level and has them repainted.
 */
#include "engine/VolColorBar.h"

#include <algorithm>

namespace sonaro
{

void VolColorBar::advance()
{
    barValue = std::max(target, barValue - 0.02);
    // The mark is kept on the drawn scale, 1.5 times the level: a level of 0.4 puts it at 0.6,
    // while 0.8 would give 1.2 and stops at 1.
    const double peak = 1.5 * target;
    if (holdValue < peak)
        holdValue = std::min(peak, 1.0);
    else
        holdValue = std::max(holdValue - 0.01, peak);
}

void VolColorBar::paint(juce::Graphics& g)
{
    advance();
    const float width = float(getWidth());
    const float height = float(getHeight());
    g.fillAll(juce::Colour(0xff1e2428));

    juce::ColourGradient gradient(juce::Colour(0xff3ec46d), 0.0f, 0.0f, juce::Colour(0xffe8506a), 200.0f,
                                  0.0f, false);
    gradient.addColour(0.7, juce::Colour(0xfff0c040));
    g.setGradientFill(gradient);
    g.fillRect(0.0f, 0.0f, float(std::min(1.0, barValue * 1.5)) * width, height);

    g.setColour(juce::Colours::white);
    g.fillRect(float(holdValue) * width, 0.0f, 5.0f, height);
}

LevelMeter::LevelMeter()
{
    addAndMakeVisible(left);
    addAndMakeVisible(right);
    setSize(180, 20);
}

void LevelMeter::setLevels(double l, double r)
{
    left.setLevel(l);
    right.setLevel(r);
    left.repaint();
    right.repaint();
}

void LevelMeter::resized()
{
    left.setBounds(0, 0, 200, 9);
    right.setBounds(0, 10, 200, 9);
}

} // namespace sonaro
