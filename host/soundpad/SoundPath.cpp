/*
 * Joins and splits the "category\name" text that stands for a sound, and decides which names may
 * become part of a file path. A sound path is safe only when it splits and both halves pass the
 * component check.
 */
#include "soundpad/SoundPath.h"

namespace sonaro
{

juce::String makeSoundPath(const juce::String& category, const juce::String& name)
{
    return category + "\\" + name;
}

// Splits at the first backslash: "c\a\b" gives "c" and "a\b", which the component check then
// refuses.
bool splitSoundPath(const juce::String& path, juce::String& category, juce::String& name)
{
    const int slash = path.indexOfChar('\\');
    if (slash < 0)
    {
        category.clear();
        name.clear();
        return false;
    }
    category = path.substring(0, slash);
    name = path.substring(slash + 1);
    return true;
}

bool isSafePathComponent(const juce::String& component)
{
    // JUCE takes a name starting with "~" for a home folder (File::getChildFile).
    if (component.isEmpty() || component == "." || component == ".." || component[0] == '~')
        return false;
    for (auto p = component.getCharPointer(); !p.isEmpty(); ++p)
    {
        const juce::juce_wchar c = *p;
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\')
            return false;
    }
    return true;
}

bool isSafeSoundPath(const juce::String& path)
{
    juce::String category, name;
    return splitSoundPath(path, category, name) && isSafePathComponent(category) &&
           isSafePathComponent(name);
}

} // namespace sonaro
