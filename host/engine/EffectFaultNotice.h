#pragma once

#include <juce_core/juce_core.h>

namespace sonaro
{

/** Tells the user once that the effect handed on samples that were not finite
    numbers (the engine made them silent): the first poll with a count above 0 while
    the engine runs answers the text, later ones answer nothing until the engine
    starts again. Message thread. */
class EffectFaultNotice
{
public:
    /** The text of the "提示" box. */
    static juce::String text();

    /** The engine started: the next fault is told again. */
    void engineStarted() { told = false; }

    /** badSamples: the count taken from the engine since the last poll. The text to
        show, or an empty string. */
    juce::String poll(long long badSamples);

private:
    bool told = false;
};

} // namespace sonaro
