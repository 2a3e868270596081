#pragma once

#include "soundpad/SoundPadPrompts.h"

namespace sonaro
{

/** The real prompts: JUCE alert windows and the sound pad's modal dialogs. */
class JuceSoundPadPrompts : public SoundPadPrompts
{
public:
    /** Whether the rename dialog takes a typed text: one that is a valid category name
        once its reserved characters are replaced (SoundLibrary::renamedCategoryName), so
        that names of dots only or with control characters keep the dialog open. */
    static bool acceptsRenamedCategoryName(const juce::String& typed);

    void showMessage(juce::MessageBoxIconType icon, const juce::String& text) override;
    bool askOkCancel(juce::MessageBoxIconType icon, const juce::String& text) override;
    Answer askYesNoCancel(juce::MessageBoxIconType icon, const juce::String& text) override;
    juce::String askNewCategoryName(juce::Point<int> topLeft) override;
    juce::String askRenamedCategoryName(const juce::String& currentName,
                                        juce::Point<int> topLeft) override;
};

} // namespace sonaro
