/*
 * Takes the place of the real boxes and dialogs, so that code which asks the user can be tested
 * without one. Each call adds what was asked to a list and returns at once with the answer the
 * test has set. Boxes and dialogs have separate lists, so the order between a box and a dialog is
 * not recorded.
 */
#pragma once

#include "soundpad/SoundPadPrompts.h"

#include <vector>

namespace sonaro::test
{

/** Prompts that record every box and dialog asked for and answer as the test says. */
class FakeSoundPadPrompts : public SoundPadPrompts
{
public:
    enum class Kind
    {
        message,
        okCancel,
        yesNoCancel
    };

    struct Box
    {
        // Tells which of the three calls asked, since they share one list.
        Kind kind;
        juce::MessageBoxIconType icon;
        juce::String text;
    };

    struct DialogAsk
    {
        juce::Point<int> topLeft;
        juce::String initialText; ///< empty for the add-category dialog
    };

    void showMessage(juce::MessageBoxIconType icon, const juce::String& text) override
    {
        boxes.push_back({Kind::message, icon, text});
    }

    bool askOkCancel(juce::MessageBoxIconType icon, const juce::String& text) override
    {
        boxes.push_back({Kind::okCancel, icon, text});
        return okCancelAnswer;
    }

    Answer askYesNoCancel(juce::MessageBoxIconType icon, const juce::String& text) override
    {
        boxes.push_back({Kind::yesNoCancel, icon, text});
        return yesNoCancelAnswer;
    }

    juce::String askNewCategoryName(juce::Point<int> topLeft) override
    {
        dialogAsks.push_back({topLeft, {}});
        return dialogAnswer;
    }

    juce::String askRenamedCategoryName(const juce::String& currentName,
                                        juce::Point<int> topLeft) override
    {
        // Keeps the name the dialog would start with, so a test can check that the right category
        // was offered.
        dialogAsks.push_back({topLeft, currentName});
        return dialogAnswer;
    }

    // The preset answers agree to what is asked; a test that needs a refusal changes them before
    // the call.
    bool okCancelAnswer = true;
    Answer yesNoCancelAnswer = Answer::yes;
    juce::String dialogAnswer; ///< what either dialog returns; empty: closed

    std::vector<Box> boxes;
    std::vector<DialogAsk> dialogAsks;
};

} // namespace sonaro::test
