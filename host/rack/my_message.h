#pragma once

#include <juce_events/juce_events.h>

namespace sonaro
{

/** The effect library's own message to itself: a command text,
    "change category" or "load new effect". */
class my_message : public juce::Message
{
public:
    explicit my_message(juce::String commandText) : command(std::move(commandText)) {}

    const juce::String command;
};

} // namespace sonaro
