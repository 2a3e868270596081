/*
 * Lets the user pick one of the folders under a root and ends the surrounding dialog with the
 * outcome. The folders are read once, in the constructor, so one created later doesn't show up.
 * Pressing the button stores the choice and then passes a code to finish.
 */
#include "cloud/DownSelectCategoryPanel.h"

#include "platform/FileCreationTime.h"

DownSelectCategoryPanel::DownSelectCategoryPanel(const juce::File& root)
    : label({}, juce::String::fromUTF8("类别:")), button(juce::String::fromUTF8("确定下载"))
{
    showNotice = [](const juce::String& text)
    {
        juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::InfoIcon,
                                               juce::String::fromUTF8("提示"), text);
    };
    const auto categories = categoriesOf(root);
    // Ids start at 1 because a JUCE combo box keeps 0 for "nothing selected".
    for (int i = 0; i < categories.size(); ++i)
        comboBox.addItem(categories[i], i + 1);
    if (!categories.isEmpty())
        comboBox.setSelectedItemIndex(0, juce::dontSendNotification);
    button.onClick = [this]
    {
        if (comboBox.getNumItems() == 0)
        {
            showNotice(juce::String::fromUTF8(
                "还没有创建类别, 请到列表界面,创建类别,然后再保存!"));
            finish(0);
            return;
        }
        // Set before finish, so that the choice is in place when the modal state ends.
        choice = comboBox.getText();
        finish(chosen);
    };
    addAndMakeVisible(label);
    addAndMakeVisible(comboBox);
    addAndMakeVisible(button);
    setSize(300, 200);
}

juce::StringArray DownSelectCategoryPanel::categoriesOf(const juce::File& root)
{
    auto folders = root.findChildFiles(juce::File::findDirectories, false, "*");
    std::vector<std::pair<std::int64_t, juce::String>> ordered;
    for (const auto& folder : folders)
        ordered.emplace_back(
            sonaro::fileCreationTimeMs(folder.getFullPathName().toStdString()).value_or(0),
            folder.getFileName());
    std::sort(ordered.begin(), ordered.end());
    juce::StringArray names;
    for (const auto& [time, name] : ordered)
        names.add(name);
    return names;
}

void DownSelectCategoryPanel::resized()
{
    label.setBounds(25, 40, 50, 30);
    comboBox.setBounds(75, 40, 200, 30);
    button.setBounds(75, 110, 170, 30);
}

// The result is kept even when the panel sits in no dialog.
void DownSelectCategoryPanel::finish(int code)
{
    result = code;
    if (auto* dialog = findParentComponentOfClass<juce::DialogWindow>())
        dialog->exitModalState(code);
}
