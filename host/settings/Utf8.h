#pragma once

#include <juce_core/juce_core.h>

namespace sonaro
{

/** The text of a UTF-8 string literal: the program's Chinese texts are written in the
    source as UTF-8, which juce::String's char constructor would read as Latin-1. */
inline juce::String utf8(const char* text)
{
    return juce::String::fromUTF8(text);
}

} // namespace sonaro
