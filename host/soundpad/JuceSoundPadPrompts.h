#pragma once

#include "soundpad/SoundPadPrompts.h"

namespace sonaro
{

/** The real prompts: JUCE alert windows and the sound pad's modal dialogs. */
class JuceSoundPadPrompts : public SoundPadPrompts
{
public:
    void showMessage(juce::MessageBoxIconType icon, const juce::String& text) override;
    bool askOkCancel(juce::MessageBoxIconType icon, const juce::String& text) override;
    Answer askYesNoCancel(juce::MessageBoxIconType icon, const juce::String& text) override;
    juce::String askNewCategoryName(juce::Point<int> topLeft) override;
    juce::String askRenamedCategoryName(const juce::String& currentName,
                                        juce::Point<int> topLeft) override;
};

} // namespace sonaro
