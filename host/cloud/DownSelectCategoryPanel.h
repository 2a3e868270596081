#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The content of "选择下载到哪个分类" (300 x 200): "类别:", a combo box of the
    root's direct sub-folders (oldest first by creation time, the first one
    selected) and "确定下载". The button ends the dialog with 1234 and the
    chosen category, or, without any category, shows the notice and ends it
    with 0. Message thread. */
class DownSelectCategoryPanel : public juce::Component
{
public:
    static constexpr int chosen = 1234;

    explicit DownSelectCategoryPanel(const juce::File& root);

    /** The sub-folders of root, oldest first (equal times by name). */
    static juce::StringArray categoriesOf(const juce::File& root);

    const juce::String& getChoice() const { return choice; }
    int getResult() const { return result; }

    /** Shows the no-category notice; the real one is a message box. */
    std::function<void(const juce::String&)> showNotice;

    juce::ComboBox& getComboBox() { return comboBox; }
    juce::TextButton& getButton() { return button; }

    void resized() override;

private:
    void finish(int code);

    juce::Label label;
    juce::ComboBox comboBox;
    juce::TextButton button;
    juce::String choice;
    int result = 0;
};
