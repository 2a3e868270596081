#pragma once

#include "soundpad/SoundPadPrompts.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** The content of the add-category dialog, 200 x 100: label "类别:", the name editor and
    "确定". "确定" or Return in the editor submits. Message thread. */
class add_directory : public juce::Component,
                      private juce::TextEditor::Listener,
                      private juce::Button::Listener,
                      private juce::Timer
{
public:
    /** prompts shows the box for a refused name; it must outlive the panel. */
    explicit add_directory(sonaro::SoundPadPrompts& prompts);
    ~add_directory() override;

    /** The category name for a typed text: the text trimmed of leading and trailing white
        space, or empty when that is empty, no valid category folder name or holds one of
        ? * : " < > \ / |. */
    static juce::String acceptedName(const juce::String& typed);

    /** Takes the editor's text: an accepted name is stored and ends the modal loop of the
        window around the panel with 1; a refused one shows "请输入有效的类别名称!" and the
        dialog stays. Returns the accepted name, or empty when refused. */
    juce::String submit();

    /** The name accepted by the last submit(); empty until one was accepted. */
    const juce::String& getAcceptedName() const { return acceptedNameValue; }

    juce::Label& getLabel() { return label; }
    juce::TextEditor& getEditor() { return editor; }
    juce::TextButton& getOkButton() { return okButton; }

    void resized() override;

private:
    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void buttonClicked(juce::Button*) override;
    void timerCallback() override;

    sonaro::SoundPadPrompts& prompts;
    juce::Label label;
    juce::TextEditor editor;
    juce::TextButton okButton;
    juce::String acceptedNameValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(add_directory)
};
