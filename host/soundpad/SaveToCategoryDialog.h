#pragma once

#include "soundpad/SaveToCategoryPanel.h"
#include "soundpad/SoundPadPrompts.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The modal dialog "导入到分类" around SaveToCategoryPanel; Escape and the close button
    close it with no category. It is put on the desktop only by runCentredOver(), so it can
    be built and driven without a display. Message thread. */
class SaveToCategoryDialog : public juce::DialogWindow
{
public:
    /** categories in listing order. prompts shows the panel's box; it must outlive the
        window. */
    SaveToCategoryDialog(const juce::StringArray& categories, sonaro::SoundPadPrompts& prompts);
    ~SaveToCategoryDialog() override;

    /** Runs the dialog centred over centreAround (the main window; the screen when null)
        with the real boxes: the chosen category, or empty when nothing is to be imported. */
    static juce::String ask(const juce::StringArray& categories, juce::Component* centreAround);

    /** Shows the window centred over centreAround and runs it modally: the chosen
        category when the modal result is SaveToCategoryPanel::importResult, else empty. */
    juce::String runCentredOver(juce::Component* centreAround);

    SaveToCategoryPanel& getPanel() { return panel; }

    /** Ends the modal loop with 0. */
    void closeButtonPressed() override;

protected:
    bool escapeKeyPressed() override;

private:
    SaveToCategoryPanel panel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SaveToCategoryDialog)
};
