#pragma once

#include "cloud/DownloadPrompts.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The real questions: the category dialogs ("选择下载到哪个分类",
    DownSelectCategoryDialog for sounds, EffectSelectCategoryDialog for
    effects), centred on the main window, and an OK/Cancel box "提示". Both
    modal. */
class JuceDownloadPrompts : public DownloadPrompts
{
public:
    /** centreOn: the component the dialog is centred on (the main window's content). */
    explicit JuceDownloadPrompts(juce::Component& centreOn);

    std::optional<juce::String> chooseCategory(int kind, const juce::File& root) override;
    bool confirmOverwrite(int kind) override;
    void showMessage(const juce::String& text) override;

    static juce::String overwriteQuestion(int kind);

private:
    juce::Component& centreOn;
};
