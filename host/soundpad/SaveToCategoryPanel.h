#pragma once

#include "soundpad/SoundPadPrompts.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The content of the import dialog, 200 x 75: label "类别:", a combo box of the
    categories (the first preselected) and "确定导入". Message thread. */
class SaveToCategoryPanel : public juce::Component, private juce::Button::Listener
{
public:
    /** The modal result of the dialog when a category was chosen. */
    static constexpr int importResult = 1234;

    /** categories in listing order. prompts shows the box for an empty list; it must
        outlive the panel. */
    SaveToCategoryPanel(const juce::StringArray& categories, sonaro::SoundPadPrompts& prompts);
    ~SaveToCategoryPanel() override;

    /** "确定导入": with no category, shows "还没有创建类别, 请到列表界面,创建类别,然后再保存!"
        and ends the modal loop of the window around the panel with 0; otherwise stores the
        selected category and ends it with importResult. Returns the chosen category, or
        empty. */
    juce::String submit();

    /** The category chosen by the last submit(); empty until one was chosen. */
    const juce::String& getChosenCategory() const { return chosenCategory; }

    juce::Label& getLabel() { return label; }
    juce::ComboBox& getComboBox() { return comboBox; }
    juce::TextButton& getImportButton() { return importButton; }

    void resized() override;

private:
    void buttonClicked(juce::Button*) override;
    void endDialog(int result);

    sonaro::SoundPadPrompts& prompts;
    juce::Label label;
    juce::ComboBox comboBox;
    juce::TextButton importButton;
    juce::String chosenCategory;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SaveToCategoryPanel)
};
