#include "soundpad/add_directory.h"

#include "soundpad/SoundLibrary.h"

add_directory::add_directory(sonaro::SoundPadPrompts& prompts)
    : InputPanel(juce::String::fromUTF8("类别"), {}, prompts,
                 [](const juce::String& trimmed) { return acceptedName(trimmed).isNotEmpty(); })
{
}

juce::String add_directory::acceptedName(const juce::String& typed)
{
    // The characters a Windows file name cannot hold are refused too: such a category
    // could not exist in the Windows program's library, and "|" would make the rename
    // message "old|new" ambiguous.
    const auto name = typed.trim();
    const bool valid = name.isNotEmpty() && sonaro::SoundLibrary::isValidCategoryName(name) &&
                       !name.containsAnyOf("?*:\"<>\\/|");
    return valid ? name : juce::String();
}
