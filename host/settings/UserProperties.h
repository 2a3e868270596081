#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace sonaro
{

/** The per-user JUCE application properties of the program: application
    name "sonaro 001", file suffix "settings", in JUCE's default per-user
    location (on Linux ~/.sonaro 001/sonaro 001.settings). The effect rack
    owns their keys; the shell stores nothing there. Message thread. */
class UserProperties
{
public:
    static juce::PropertiesFile::Options options();

    /** Gives properties the program's storage options (start-up). */
    static void setUp(juce::ApplicationProperties& properties);
};

} // namespace sonaro
