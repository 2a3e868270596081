/*
 * Puts the sound pad's questions to the user through JUCE alert boxes and the modal name dialogs.
 * The calls block: each returns once the user has answered, so callers can use the result
 * directly. The three box methods share one title, and the rename dialog is given the name check
 * of this class as its acceptor.
 */
#include "soundpad/JuceSoundPadPrompts.h"

#include "soundpad/SingleInputDialog.h"
#include "soundpad/SoundLibrary.h"
#include "soundpad/add_directory_window.h"

namespace sonaro
{
namespace
{
juce::String title()
{
    return juce::String::fromUTF8("提示");
}
} // namespace

void JuceSoundPadPrompts::showMessage(juce::MessageBoxIconType icon, const juce::String& text)
{
    juce::AlertWindow::showMessageBox(icon, title(), text);
}

bool JuceSoundPadPrompts::askOkCancel(juce::MessageBoxIconType icon, const juce::String& text)
{
    return juce::AlertWindow::showOkCancelBox(icon, title(), text);
}

SoundPadPrompts::Answer JuceSoundPadPrompts::askYesNoCancel(juce::MessageBoxIconType icon,
                                                            const juce::String& text)
{
    // JUCE numbers the buttons 1 for yes, 2 for no and 0 for cancel. Sending everything else to
    // cancel means a dismissed box never counts as a yes or a no.
    switch (juce::AlertWindow::showYesNoCancelBox(icon, title(), text))
    {
    case 1:
        return Answer::yes;
    case 2:
        return Answer::no;
    default:
        return Answer::cancel;
    }
}

juce::String JuceSoundPadPrompts::askNewCategoryName(juce::Point<int> topLeft)
{
    return add_directory_window::ask(topLeft);
}

bool JuceSoundPadPrompts::acceptsRenamedCategoryName(const juce::String& typed)
{
    // The replacement has to come first: "a/b:c" is judged by the name it turns into, not by its
    // slash and colon.
    return SoundLibrary::isValidCategoryName(SoundLibrary::renamedCategoryName(typed));
}

juce::String JuceSoundPadPrompts::askRenamedCategoryName(const juce::String& currentName,
                                                         juce::Point<int> topLeft)
{
    // With the check as acceptor, a refused name is reported while the dialog is still open, and
    // the user can correct it.
    return SingleInputDialog::ask(juce::String::fromUTF8("重命名"),
                                  juce::String::fromUTF8("新名称"), currentName, topLeft,
                                  &JuceSoundPadPrompts::acceptsRenamedCategoryName);
}

} // namespace sonaro
