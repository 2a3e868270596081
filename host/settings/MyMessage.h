#pragma once

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

/** The one message that host components post to each other's MessageListener.

    Receivers switch on `code` (the program-wide numbering) and ignore codes they do not
    know. Once posted, the message queue owns it until it has been handled on the message
    thread.
*/
class MyMessage : public juce::Message
{
public:
    explicit MyMessage(int code, int intValue = 0, juce::String text1 = {}, juce::String text2 = {},
                       juce::Point<int> point = {});

    const int code;
    const int intValue;
    const juce::String text1;
    const juce::String text2;
    const juce::Point<int> point;
};
