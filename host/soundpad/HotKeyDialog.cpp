/*
 * Shows a modal window that records key presses and returns the code of the last one. Keys go to
 * the panel, which keeps the code, and only the handler of okCommand copies it into the result.
 */
#include "soundpad/HotKeyDialog.h"

#include "soundpad/HotkeyText.h"

HotKeyDialog::HotKeyDialog()
    : DocumentWindow(juce::String::fromUTF8("设置快捷键"),
                     juce::LookAndFeel::getDefaultLookAndFeel().findColour(
                         juce::ResizableWindow::backgroundColourId),
                     DocumentWindow::closeButton, false)
{
    panel.onOk = [this]
    {
        postCommandMessage(okCommand);
    };
    setContentNonOwned(&panel, true);
    setWantsKeyboardFocus(true);
}

HotKeyDialog::~HotKeyDialog()
{
    // The panel is a member, so it is destroyed before the base window; detaching it first keeps
    // the base from holding a dead pointer.
    clearContentComponent();
}

int HotKeyDialog::ask(juce::Point<int> topLeft)
{
    HotKeyDialog dialog;
    return dialog.runAt(topLeft);
}

int HotKeyDialog::runAt(juce::Point<int> topLeft)
{
    // The panel's captured code is not cleared, so a reused dialog can end with an earlier key.
    result = 0;
    setTopLeftPosition(topLeft);
    addToDesktop();
    setVisible(true);
    toFront(true);
    grabKeyboardFocus();
    runModalLoop();
    return result;
}

bool HotKeyDialog::keyPressed(const juce::KeyPress& key)
{
    // JUCE reports the numeric pad's digits as the main row's; which key is down
    // tells them apart.
    panel.capture(sonaro::withNumberPadKey(key));
    return true;
}

void HotKeyDialog::handleCommandMessage(int commandId)
{
    if (commandId != okCommand)
    {
        DocumentWindow::handleCommandMessage(commandId);
        return;
    }
    result = panel.getCapturedCode();
    exitModalState(result);
}

void HotKeyDialog::closeButtonPressed()
{
    result = 0;
    exitModalState(0);
}
