#pragma once

#include <juce_core/juce_core.h>

namespace sonaro
{

/** The effect library on disk: program folder + "/effect/<category>/<name>.efx".
    Categories are the sub-folders, effects the ".efx" files in them, each
    listed oldest first by creation time. Failures are silent: the lists show
    what exists. Message thread. */
class EffectLibrary
{
public:
    explicit EffectLibrary(juce::File effectFolder);

    const juce::File& folder() const { return effectFolder; }

    juce::StringArray categories() const;
    /** Names without ".efx". */
    juce::StringArray effects(const juce::String& category) const;

    /** The file of "category/name" (the text message 3 carries). */
    juce::File fileFor(const juce::String& categoryAndName) const;

    /** Creates effect/<trimmed name>; false for a name that is empty or no
        plain folder name. */
    bool addCategory(const juce::String& name) const;
    /** Deletes the category folder with everything in it. */
    bool deleteCategory(const juce::String& name) const;
    bool deleteEffect(const juce::String& category, const juce::String& name) const;

    /** A name that stays one folder or file inside the library. */
    static bool isPlainName(const juce::String& name);

private:
    juce::File effectFolder;
};

} // namespace sonaro
