#pragma once

#include "soundpad/InputPanel.h"
#include "soundpad/SoundPadPrompts.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** A modal one-line input dialog (close button only) around InputPanel. It is put on the
    desktop only by runAt(), so it can be built and driven without a display. Message
    thread. */
class SingleInputDialog : public juce::DocumentWindow
{
public:
    /** title is the window's title, prompt the label's text before ":". prompts shows the
        panel's boxes; it must outlive the window. */
    SingleInputDialog(const juce::String& title, const juce::String& prompt,
                      const juce::String& initialText, sonaro::SoundPadPrompts& prompts,
                      InputPanel::Acceptor accept = {});
    ~SingleInputDialog() override;

    /** Runs the dialog with its top-left corner at topLeft (screen) and the real boxes:
        the taken text (trimmed), or empty when the window was closed. */
    static juce::String ask(const juce::String& title, const juce::String& prompt,
                            const juce::String& initialText, juce::Point<int> topLeft,
                            InputPanel::Acceptor accept = {});

    /** Shows the window with its top-left corner at topLeft and runs it modally: the
        taken text, or empty when it was closed. */
    juce::String runAt(juce::Point<int> topLeft);

    InputPanel& getPanel() { return *panel; }

    /** Ends the modal loop with no text. */
    void closeButtonPressed() override;

protected:
    /** A dialog titled title around a panel of a more particular kind. */
    SingleInputDialog(const juce::String& title, std::unique_ptr<InputPanel> panel);

private:
    std::unique_ptr<InputPanel> panel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SingleInputDialog)
};
