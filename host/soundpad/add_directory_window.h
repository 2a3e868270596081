#pragma once

#include "soundpad/SoundPadPrompts.h"
#include "soundpad/add_directory.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The modal dialog "添加分类" (close button only) around add_directory. It is put on the
    desktop only by runAt(), so it can be built and driven without a display. Message
    thread. */
class add_directory_window : public juce::DocumentWindow
{
public:
    /** prompts shows the panel's boxes; it must outlive the window. */
    explicit add_directory_window(sonaro::SoundPadPrompts& prompts);
    ~add_directory_window() override;

    /** Runs the dialog with its top-left corner at topLeft (screen) and the real boxes:
        the accepted category name (trimmed), or empty when the window was closed. */
    static juce::String ask(juce::Point<int> topLeft);

    /** Shows the window with its top-left corner at topLeft and runs it modally: the
        accepted name, or empty when it was closed. */
    juce::String runAt(juce::Point<int> topLeft);

    add_directory& getPanel() { return panel; }

    /** Ends the modal loop with no name. */
    void closeButtonPressed() override;

private:
    add_directory panel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(add_directory_window)
};
