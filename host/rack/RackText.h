#pragma once

#include <juce_core/juce_core.h>

namespace sonaro
{

/** A text of the program (UTF-8 source) as a JUCE string. */
inline juce::String utf8(const char* text)
{
    return juce::String::fromUTF8(text);
}

} // namespace sonaro
