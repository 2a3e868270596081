#pragma once

#include "soundpad/GetHotKeyPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The modal key-capture dialog "设置快捷键" (close button only) around GetHotKeyPanel.
    The window takes every key press; "确定" posts the command okCommand to it, which ends
    the modal loop with the captured key code. It is put on the desktop only by runAt(), so
    it can be built and driven without a display. Message thread. */
class HotKeyDialog : public juce::DocumentWindow
{
public:
    static constexpr int okCommand = 1;

    HotKeyDialog();
    ~HotKeyDialog() override;

    /** Runs the dialog with its top-left corner at topLeft (screen): the captured key
        code, or 0 when it was closed or no key was pressed before "确定". */
    static int ask(juce::Point<int> topLeft);

    /** Shows the window with its top-left corner at topLeft and runs it modally: as ask(). */
    int runAt(juce::Point<int> topLeft);

    /** The key code the dialog ends with: the captured code once okCommand has arrived,
        else 0. */
    int getResult() const { return result; }

    GetHotKeyPanel& getPanel() { return panel; }

    bool keyPressed(const juce::KeyPress& key) override;
    void handleCommandMessage(int commandId) override;

    /** Ends the modal loop with 0. */
    void closeButtonPressed() override;

private:
    GetHotKeyPanel panel;
    int result = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HotKeyDialog)
};
