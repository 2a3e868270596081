/*
 * Fills a combo box with categories and reports the selected one through the enclosing window's
 * modal result. A click on the button runs submit(), which stores the choice and has endDialog()
 * end the modal loop.
 */
#include "soundpad/SaveToCategoryPanel.h"

SaveToCategoryPanel::SaveToCategoryPanel(const juce::StringArray& categories,
                                         sonaro::SoundPadPrompts& prompts_)
    : prompts(prompts_)
{
    label.setText(juce::String::fromUTF8("类别:"), juce::dontSendNotification);
    // Item ids start at 1 (0 means no selection); a combo box item needs a text.
    int id = 1;
    // Empty names are skipped without using up an id: {"", "a"} gives "a" id 1.
    for (const auto& category : categories)
        if (category.isNotEmpty())
            comboBox.addItem(category, id++);
    // With no items this selects nothing and the id stays 0, the case submit() tests for.
    comboBox.setSelectedItemIndex(0, juce::dontSendNotification);
    importButton.setButtonText(juce::String::fromUTF8("确定导入"));
    importButton.addListener(this);
    addAndMakeVisible(label);
    addAndMakeVisible(comboBox);
    addAndMakeVisible(importButton);
    setSize(200, 75);
}

SaveToCategoryPanel::~SaveToCategoryPanel() = default;

juce::String SaveToCategoryPanel::submit()
{
    if (comboBox.getSelectedId() == 0)
    {
        // Either button only closes the box; the dialog ends with nothing to import.
        prompts.askOkCancel(
            juce::MessageBoxIconType::InfoIcon,
            juce::String::fromUTF8("还没有创建类别, 请到列表界面,创建类别,然后再保存!"));
        endDialog(0);
        return {};
    }
    // Stored before the loop ends, because the dialog reads it once the loop returns.
    chosenCategory = comboBox.getText();
    endDialog(importResult);
    return chosenCategory;
}

void SaveToCategoryPanel::resized()
{
    label.setBounds(5, 5, 50, 30);
    comboBox.setBounds(55, 5, 120, 30);
    importButton.setBounds(5, 40, 170, 30);
}

void SaveToCategoryPanel::buttonClicked(juce::Button*)
{
    submit();
}

void SaveToCategoryPanel::endDialog(int result)
{
    // Without a window around the panel nothing is ended, so submit() also works on a bare panel.
    if (auto* window = findParentComponentOfClass<juce::DocumentWindow>())
        window->exitModalState(result);
}
