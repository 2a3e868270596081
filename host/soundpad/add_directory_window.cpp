/*
 * Builds the add-category dialog around its input panel and runs it at a given place with the real
 * message boxes.
 */
#include "soundpad/add_directory_window.h"

#include "soundpad/JuceSoundPadPrompts.h"

add_directory_window::add_directory_window(sonaro::SoundPadPrompts& prompts)
    : SingleInputDialog(juce::String::fromUTF8("添加分类"),
                        std::make_unique<add_directory>(prompts))
{
}

juce::String add_directory_window::ask(juce::Point<int> topLeft)
{
    // Declared before the window, so it is destroyed after it and outlives the panel that uses it.
    sonaro::JuceSoundPadPrompts prompts;
    add_directory_window window(prompts);
    return window.runAt(topLeft);
}
