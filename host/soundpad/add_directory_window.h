#pragma once

#include "soundpad/SingleInputDialog.h"
#include "soundpad/SoundPadPrompts.h"
#include "soundpad/add_directory.h"

/** The modal dialog "添加分类" (close button only) around add_directory. It is put on the
    desktop only by runAt(), so it can be built and driven without a display. Message
    thread. */
class add_directory_window : public SingleInputDialog
{
public:
    /** prompts shows the panel's boxes; it must outlive the window. */
    explicit add_directory_window(sonaro::SoundPadPrompts& prompts);

    /** Runs the dialog with its top-left corner at topLeft (screen) and the real boxes:
        the accepted category name (trimmed), or empty when the window was closed. */
    static juce::String ask(juce::Point<int> topLeft);

    add_directory& getPanel() { return static_cast<add_directory&>(SingleInputDialog::getPanel()); }
};
