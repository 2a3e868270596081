/*
 * Shows the preview grid in a viewport and lays it out to the visible width, both after a rebuild
 * and after a resize.
 */
#include "soundpad/KeyPreviewPanel.h"

KeyPreviewPanel::KeyPreviewPanel(const juce::File& programFolder,
                                 juce::MessageListener& soundPadPage,
                                 sonaro::SoundPadPrompts& prompts)
    : grid(programFolder, soundPadPage, prompts)
{
    setName("KeyPreviewPanel");
    // false leaves ownership with this panel; the viewport must not delete a member.
    viewport.setViewedComponent(&grid, false);
    viewport.setScrollBarsShown(true, false);
    addAndMakeVisible(viewport);
}

void KeyPreviewPanel::rebuild()
{
    grid.rebuild();
    // A rebuild does not resize the panel, so resized() will not run and the new keys need their
    // layout here.
    grid.layOut(viewport.getMaximumVisibleWidth());
}

void KeyPreviewPanel::resized()
{
    // The bounds come first, because the visible width follows from them.
    viewport.setBounds(getLocalBounds());
    grid.layOut(viewport.getMaximumVisibleWidth());
}
