#pragma once

#include "soundpad/InputPanel.h"
#include "soundpad/SoundPadPrompts.h"

/** The content of the add-category dialog: an InputPanel with the label "类别:", an empty
    editor and "确定", which takes only names a category folder may have. Message thread. */
class add_directory : public InputPanel
{
public:
    /** prompts shows the box for a refused name; it must outlive the panel. */
    explicit add_directory(sonaro::SoundPadPrompts& prompts);

    /** The category name for a typed text: the text trimmed of leading and trailing white
        space, or empty when that is empty, no valid category folder name or holds one of
        ? * : " < > \ / |. */
    static juce::String acceptedName(const juce::String& typed);

    /** The name accepted by the last submit(); empty until one was accepted. */
    const juce::String& getAcceptedName() const { return getAcceptedText(); }
};
