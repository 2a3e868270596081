/*
 * A test fills the answer fields before it runs the code that asks, each prompt returns from them
 * at once without a window, and the recorded texts, categories and dialog count can be checked
 * afterwards.
 */
#pragma once

#include "rack/RackPrompts.h"

namespace sonaro::testing
{

/** Answers the rack's prompts from prepared values and records what was shown. */
class FakeRackPrompts : public RackPrompts
{
public:
    void showMessage(const juce::String& text) override { messages.add(text); }
    bool askOkCancel(const juce::String& text) override
    {
        questions.add(text);
        return okAnswer;
    }
    // Trimmed on the way out, so a prepared name of blanks comes back as an empty string.
    juce::String askCategoryName(juce::Point<int>) override { return categoryName.trim(); }
    juce::String askSaveTarget(const juce::StringArray& categories, juce::Point<int>) override
    {
        ++saveDialogs;
        // Replaced at each call, not appended to as messages and questions are: the last offer is
        // what remains.
        offeredCategories = categories;
        return saveTarget;
    }
    juce::File askSaveFile(const juce::File&, const juce::String&) override { return saveFile; }
    juce::Array<juce::File> askOpenFiles(const juce::String&) override { return openFiles; }

    bool okAnswer = true;
    juce::String categoryName, saveTarget;
    juce::File saveFile;
    juce::Array<juce::File> openFiles;
    juce::StringArray messages, questions, offeredCategories;
    int saveDialogs = 0;
};

} // namespace sonaro::testing
