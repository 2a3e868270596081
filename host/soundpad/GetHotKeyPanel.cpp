#include "soundpad/GetHotKeyPanel.h"

#include "soundpad/HotkeyText.h"

GetHotKeyPanel::GetHotKeyPanel()
{
    label.setText(juce::String::fromUTF8("请按快捷键..."), juce::dontSendNotification);
    okButton.setButtonText(juce::String::fromUTF8("确定"));
    // The dialog window keeps the focus, so that Return, Space and the rest are captured
    // instead of clicking the button.
    okButton.setWantsKeyboardFocus(false);
    okButton.setMouseClickGrabsKeyboardFocus(false);
    okButton.addListener(this);
    addAndMakeVisible(label);
    addAndMakeVisible(okButton);
    setSize(150, 60);
}

GetHotKeyPanel::~GetHotKeyPanel() = default;

void GetHotKeyPanel::capture(const juce::KeyPress& key)
{
    label.setText(sonaro::capturedKeyText(key), juce::dontSendNotification);
    capturedCode = sonaro::capturedKeyCode(key);
}

void GetHotKeyPanel::resized()
{
    label.setBounds(0, 0, 100, 30);
    okButton.setBounds(0, 30, 100, 30);
}

void GetHotKeyPanel::buttonClicked(juce::Button*)
{
    if (onOk)
        onOk();
}
