#pragma once

#include "soundpad/PreviewEnumPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The hotkey preview tab ("快捷键预览"): the preview grid in a vertically
    scrolling viewport. Message thread only. */
class KeyPreviewPanel : public juce::Component
{
public:
    KeyPreviewPanel(const juce::File& programFolder, juce::MessageListener& soundPadPage,
                    sonaro::SoundPadPrompts& prompts);

    PreviewEnumPanel& getGrid() { return grid; }
    /** Re-reads hotkey.xml and lays the keys out again (the tab was clicked). */
    void rebuild();

    void resized() override;

private:
    PreviewEnumPanel grid;
    juce::Viewport viewport;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeyPreviewPanel)
};
