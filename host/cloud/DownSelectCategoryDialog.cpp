/*
 * Puts the category panel in a modal window and handles cancelling; a confirmed choice is ended by
 * the panel itself, through its parent window.
 */
#include "cloud/DownSelectCategoryDialog.h"

DownSelectCategoryDialog::DownSelectCategoryDialog(const juce::File& root)
    : DialogWindow(juce::String::fromUTF8("选择下载到哪个分类"),
                   juce::LookAndFeel::getDefaultLookAndFeel().findColour(
                       juce::ResizableWindow::backgroundColourId),
                   true, true),
      panel(new DownSelectCategoryPanel(root))
{
    // The window owns the panel from here on, so the member must not be deleted.
    setContentOwned(panel, true);
    setUsingNativeTitleBar(true);
}

void DownSelectCategoryDialog::closeButtonPressed()
{
    exitModalState(0);
}

bool DownSelectCategoryDialog::escapeKeyPressed()
{
    exitModalState(0);
    return true;
}
