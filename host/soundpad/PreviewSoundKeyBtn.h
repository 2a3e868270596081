#pragma once

#include "soundpad/SoundKeyBtn.h"

/** A key of the hotkey preview: a sound key that shows its whole sound path
    ("category\name") and offers no move to another category. Its messages go
    to the preview grid. Message thread. */
class PreviewSoundKeyBtn : public SoundKeyBtn
{
public:
    PreviewSoundKeyBtn(const sonaro::SoundLibrary& library, juce::String category,
                       juce::String name, int keyCode, juce::MessageListener& previewGrid,
                       sonaro::SoundPadPrompts& prompts)
        : SoundKeyBtn(library, std::move(category), std::move(name), keyCode, previewGrid, prompts,
                      Kind::preview)
    {
    }
};
