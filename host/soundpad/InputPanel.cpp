/*
 * Both ways of submitting, the button and Return in the editor, end in submit(), which alone
 * decides whether a text is taken. The constructor builds and lays out the content, then starts a
 * timer that moves the keyboard focus to the editor once the window has had time to appear. A
 * taken text is stored before the modal loop is told to end, so whoever ran the dialog finds it
 * there afterwards.
 */
#include "soundpad/InputPanel.h"

namespace
{
// Long enough for the window to be on the screen and active, so the focus sticks.
constexpr int focusDelayMs = 300;
} // namespace

InputPanel::InputPanel(const juce::String& prompt, const juce::String& initialText,
                       sonaro::SoundPadPrompts& prompts_, Acceptor accept_)
    : prompts(prompts_), accept(std::move(accept_))
{
    label.setText(prompt + ":", juce::dontSendNotification);
    editor.setText(initialText, false);
    okButton.setButtonText(juce::String::fromUTF8("确定"));
    editor.addListener(this);
    okButton.addListener(this);
    addAndMakeVisible(label);
    addAndMakeVisible(editor);
    addAndMakeVisible(okButton);
    setSize(200, 100);
    startTimer(focusDelayMs);
}

InputPanel::~InputPanel() = default;

juce::String InputPanel::submit()
{
    const auto text = editor.getText().trim();
    // An empty text is refused before the acceptor is asked, so the acceptor never has to handle
    // one.
    if (text.isEmpty() || (accept && !accept(text)))
    {
        prompts.showMessage(juce::MessageBoxIconType::InfoIcon,
                            juce::String::fromUTF8("请输入有效的类别名称!"));
        return {};
    }
    acceptedText = text;
    // Outside a window the text is still taken; only the modal exit is skipped.
    if (auto* window = findParentComponentOfClass<juce::DocumentWindow>())
        window->exitModalState(1);
    return text;
}

void InputPanel::resized()
{
    label.setBounds(5, 5, 50, 30);
    editor.setBounds(55, 5, 130, 30);
    okButton.setBounds(55, 40, 100, 30);
}

void InputPanel::textEditorReturnKeyPressed(juce::TextEditor&)
{
    submit();
}

void InputPanel::buttonClicked(juce::Button*)
{
    submit();
}

void InputPanel::timerCallback()
{
    // A juce::Timer repeats until stopped; left running, it would pull the focus back every 300
    // ms.
    stopTimer();
    editor.grabKeyboardFocus();
}
