/*
 * Wraps a one-line input panel in a modal window and returns the accepted text. ask() builds the
 * window with the real prompts and runAt() blocks until the modal loop ends, then reads the text
 * from the panel if the result says it was accepted.
 */
#include "soundpad/SingleInputDialog.h"

#include "soundpad/JuceSoundPadPrompts.h"

// Delegates to the constructor that takes a ready panel, so both share the same window setup.
SingleInputDialog::SingleInputDialog(const juce::String& title, const juce::String& prompt,
                                     const juce::String& initialText,
                                     sonaro::SoundPadPrompts& prompts, InputPanel::Acceptor accept)
    : SingleInputDialog(
          title, std::make_unique<InputPanel>(prompt, initialText, prompts, std::move(accept)))
{
}

SingleInputDialog::SingleInputDialog(const juce::String& title, std::unique_ptr<InputPanel> content)
    : DocumentWindow(title,
                     juce::LookAndFeel::getDefaultLookAndFeel().findColour(
                         juce::ResizableWindow::backgroundColourId),
                     DocumentWindow::closeButton, false),
      panel(std::move(content))
{
    setContentNonOwned(panel.get(), true);
}

SingleInputDialog::~SingleInputDialog()
{
    // Detaches the panel before the unique_ptr member deletes it; the base window is destroyed
    // later and must not still refer to it.
    clearContentComponent();
}

juce::String SingleInputDialog::ask(const juce::String& title, const juce::String& prompt,
                                    const juce::String& initialText, juce::Point<int> topLeft,
                                    InputPanel::Acceptor accept)
{
    sonaro::JuceSoundPadPrompts prompts;
    SingleInputDialog dialog(title, prompt, initialText, prompts, std::move(accept));
    return dialog.runAt(topLeft);
}

juce::String SingleInputDialog::runAt(juce::Point<int> topLeft)
{
    setTopLeftPosition(topLeft);
    addToDesktop();
    setVisible(true);
    toFront(true);
    // 1 means accepted text; the close button ends the loop with 0 and gives an empty string.
    return runModalLoop() == 1 ? panel->getAcceptedText() : juce::String();
}

void SingleInputDialog::closeButtonPressed()
{
    exitModalState(0);
}
