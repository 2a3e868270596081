#pragma once

#include "soundpad/SoundPadPrompts.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The content of a one-line input dialog, 200 x 100: a label with the prompt and ":", an
    editor pre-filled with the initial text, and "确定". "确定" or Return in the editor
    submits. Message thread. */
class InputPanel : public juce::Component,
                   private juce::TextEditor::Listener,
                   private juce::Button::Listener,
                   private juce::Timer
{
public:
    /** Decides whether a trimmed, non-empty text is taken (true) or refused. */
    using Acceptor = std::function<bool(const juce::String& trimmed)>;

    /** prompts shows the box for a refused text; it must outlive the panel. Without an
        acceptor every non-empty text is taken. */
    InputPanel(const juce::String& prompt, const juce::String& initialText,
               sonaro::SoundPadPrompts& prompts, Acceptor accept = {});
    ~InputPanel() override;

    /** Takes the editor's text, trimmed: a non-empty text that the acceptor takes is stored
        and ends the modal loop of the window around the panel with 1; otherwise
        "请输入有效的类别名称!" is shown and the dialog stays. Returns the taken text, or
        empty when refused. */
    juce::String submit();

    /** The text taken by the last submit(); empty until one was taken. */
    const juce::String& getAcceptedText() const { return acceptedText; }

    juce::Label& getLabel() { return label; }
    juce::TextEditor& getEditor() { return editor; }
    juce::TextButton& getOkButton() { return okButton; }

    void resized() override;

private:
    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void buttonClicked(juce::Button*) override;
    void timerCallback() override;

    sonaro::SoundPadPrompts& prompts;
    Acceptor accept;
    juce::Label label;
    juce::TextEditor editor;
    juce::TextButton okButton;
    juce::String acceptedText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(InputPanel)
};
