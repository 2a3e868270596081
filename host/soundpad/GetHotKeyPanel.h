#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The content of the key-capture dialog, 150 x 60: a label ("请按快捷键..." until a key
    is pressed, then the key's text) and "确定". It holds the captured key code. Neither
    child takes the keyboard focus, so every key reaches the dialog. Message thread. */
class GetHotKeyPanel : public juce::Component, private juce::Button::Listener
{
public:
    GetHotKeyPanel();
    ~GetHotKeyPanel() override;

    /** A key press in the dialog: the label shows its text and its key code replaces the
        captured one (0 for a key with no virtual-key code). */
    void capture(const juce::KeyPress& key);

    /** The key code of the last key pressed; 0 before any. */
    int getCapturedCode() const { return capturedCode; }

    /** Called when "确定" is clicked. */
    std::function<void()> onOk;

    juce::Label& getLabel() { return label; }
    juce::TextButton& getOkButton() { return okButton; }

    void resized() override;

private:
    void buttonClicked(juce::Button*) override;

    juce::Label label;
    juce::TextButton okButton;
    int capturedCode = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GetHotKeyPanel)
};
