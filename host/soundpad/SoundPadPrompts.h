#pragma once

#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace sonaro
{

/** The boxes and dialogs that the category list and the sound pad's dialogs put in front
    of the user, behind one interface so that tests can answer them without a display.
    Every box is titled "提示". Message thread; every call returns once the user has
    answered. */
class SoundPadPrompts
{
public:
    enum class Answer
    {
        yes,
        no,
        cancel
    };

    virtual ~SoundPadPrompts() = default;

    /** A box with one button. */
    virtual void showMessage(juce::MessageBoxIconType icon, const juce::String& text) = 0;

    /** An OK/Cancel box with JUCE's button texts; true for OK. */
    virtual bool askOkCancel(juce::MessageBoxIconType icon, const juce::String& text) = 0;

    /** A Yes/No/Cancel box with JUCE's button texts. */
    virtual Answer askYesNoCancel(juce::MessageBoxIconType icon, const juce::String& text) = 0;

    /** The add-category dialog with its top-left corner at topLeft (screen): the accepted
        category name, or empty when it was closed. */
    virtual juce::String askNewCategoryName(juce::Point<int> topLeft) = 0;

    /** The rename dialog, pre-filled with currentName, with its top-left corner at topLeft
        (screen): the accepted text, trimmed, or empty when it was closed. */
    virtual juce::String askRenamedCategoryName(const juce::String& currentName,
                                                juce::Point<int> topLeft) = 0;
};

} // namespace sonaro
