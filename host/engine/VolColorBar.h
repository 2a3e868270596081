#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace sonaro
{

/** One bar of the engine page's level meter. It shows a level set from
    outside and keeps a falling bar and a falling peak mark; both move one
    step on every paint. */
class VolColorBar : public juce::Component
{
public:
    VolColorBar() = default;

    /** The level to show, 0..1. */
    void setLevel(double level) { target = level; }

    /** One step: the bar falls by 0.02 but never below the level; the mark
        jumps up to 1.5 × the level (at most 1) and falls by 0.01, never below
        1.5 × the level. */
    void advance();

    double bar() const { return barValue; }
    double hold() const { return holdValue; }

    void paint(juce::Graphics& g) override;

private:
    double target = 0.0, barValue = 0.0, holdValue = 0.0;
};

/** The engine page's level meter: the left and the right bar, 200 × 9
    each, one below the other. */
class LevelMeter : public juce::Component
{
public:
    LevelMeter();

    void setLevels(double left, double right);

    VolColorBar left, right;

    void resized() override;
};

} // namespace sonaro
