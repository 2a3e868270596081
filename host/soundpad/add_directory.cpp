#include "soundpad/add_directory.h"

#include "soundpad/SoundLibrary.h"

namespace
{
// Long enough for the window to be on the screen and active, so the focus sticks.
constexpr int focusDelayMs = 300;
} // namespace

add_directory::add_directory(sonaro::SoundPadPrompts& prompts_) : prompts(prompts_)
{
    label.setText(juce::String::fromUTF8("类别:"), juce::dontSendNotification);
    okButton.setButtonText(juce::String::fromUTF8("确定"));
    editor.addListener(this);
    okButton.addListener(this);
    addAndMakeVisible(label);
    addAndMakeVisible(editor);
    addAndMakeVisible(okButton);
    setSize(200, 100);
    startTimer(focusDelayMs);
}

add_directory::~add_directory() = default;

juce::String add_directory::acceptedName(const juce::String& typed)
{
    // The characters a Windows file name cannot hold are refused too: such a category
    // could not exist in the Windows program's library, and "|" would make the rename
    // message "old|new" ambiguous.
    const auto name = typed.trim();
    const bool valid = name.isNotEmpty() && sonaro::SoundLibrary::isValidCategoryName(name) &&
                       !name.containsAnyOf("?*:\"<>\\/|");
    return valid ? name : juce::String();
}

juce::String add_directory::submit()
{
    const auto name = acceptedName(editor.getText());
    if (name.isEmpty())
    {
        prompts.showMessage(juce::MessageBoxIconType::InfoIcon,
                            juce::String::fromUTF8("请输入有效的类别名称!"));
        return {};
    }
    acceptedNameValue = name;
    if (auto* window = findParentComponentOfClass<juce::DocumentWindow>())
        window->exitModalState(1);
    return name;
}

void add_directory::resized()
{
    label.setBounds(5, 5, 50, 30);
    editor.setBounds(55, 5, 130, 30);
    okButton.setBounds(55, 40, 100, 30);
}

void add_directory::textEditorReturnKeyPressed(juce::TextEditor&)
{
    submit();
}

void add_directory::buttonClicked(juce::Button*)
{
    submit();
}

void add_directory::timerCallback()
{
    stopTimer();
    editor.grabKeyboardFocus();
}
