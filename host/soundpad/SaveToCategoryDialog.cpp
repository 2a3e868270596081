/*
 * Wraps the category panel in a modal window and turns the modal result into a category name.
 * ask() builds the window with the real prompts, runCentredOver() blocks in the modal loop, and
 * the panel or a close action ends that loop with the result tested there.
 */
#include "soundpad/SaveToCategoryDialog.h"

#include "soundpad/JuceSoundPadPrompts.h"

SaveToCategoryDialog::SaveToCategoryDialog(const juce::StringArray& categories,
                                           sonaro::SoundPadPrompts& prompts)
    : DialogWindow(juce::String::fromUTF8("导入到分类"),
                   juce::LookAndFeel::getDefaultLookAndFeel().findColour(
                       juce::ResizableWindow::backgroundColourId),
                   true, false),
      panel(categories, prompts)
{
    setContentNonOwned(&panel, true);
}

SaveToCategoryDialog::~SaveToCategoryDialog()
{
    // The panel is a member and is destroyed before the base window, so the window must let go of
    // it first.
    clearContentComponent();
}

juce::String SaveToCategoryDialog::ask(const juce::StringArray& categories,
                                       juce::Component* centreAround)
{
    sonaro::JuceSoundPadPrompts prompts;
    SaveToCategoryDialog dialog(categories, prompts);
    return dialog.runCentredOver(centreAround);
}

juce::String SaveToCategoryDialog::runCentredOver(juce::Component* centreAround)
{
    // The size was set in the constructor, when the window was fitted to its panel.
    centreAroundComponent(centreAround, getWidth(), getHeight());
    addToDesktop();
    setVisible(true);
    toFront(true);
    return runModalLoop() == SaveToCategoryPanel::importResult ? panel.getChosenCategory()
                                                               : juce::String();
}

void SaveToCategoryDialog::closeButtonPressed()
{
    exitModalState(0);
}

bool SaveToCategoryDialog::escapeKeyPressed()
{
    exitModalState(0);
    return true;
}
