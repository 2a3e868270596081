/*
 * Shows the rack's message boxes, file choosers and two small input dialogs, and blocks until the
 * user has answered. For an input dialog, a content component sits in a SmallDialog and runModal
 * runs a nested message loop. The content's accept() checks the input, stores it in result and
 * ends the loop with 1; closing the window ends it with 0. The caller reads result after a 1 and
 * otherwise returns an empty string.
 */
#include "rack/RackPrompts.h"

#include "settings/Utf8.h"

namespace sonaro
{

namespace
{
/** A small modal window with rows of label + editor and one button; the
    button's check decides whether it closes. */
class SmallDialog : public juce::DocumentWindow
{
public:
    // The content stays the caller's and must outlive the window. Passing true sizes the window to
    // the content, so the content must have its size by now.
    SmallDialog(const juce::String& title, juce::Component* content)
        : juce::DocumentWindow(title, juce::Colours::darkgrey, juce::DocumentWindow::closeButton)
    {
        setUsingNativeTitleBar(true);
        setContentNonOwned(content, true);
    }

    void closeButtonPressed() override { exitModalState(0); }
};

class CategoryNameContent : public juce::Component
{
public:
    CategoryNameContent(RackPrompts& prompts) : owner(prompts)
    {
        addAndMakeVisible(name);
        addAndMakeVisible(ok);
        ok.onClick = [this] { accept(); };
        name.onReturnKey = [this] { accept(); };
        // Setting the size calls resized(), which places the children.
        setSize(260, 70);
    }

    void resized() override
    {
        name.setBounds(10, 10, 240, 24);
        ok.setBounds(90, 40, 80, 24);
    }

    // Blank input shows a message and leaves the dialog open for another try. Since the text is
    // trimmed first, a name of spaces counts as empty.
    void accept()
    {
        result = name.getText().trim();
        if (result.isEmpty())
        {
            owner.showMessage(utf8("请输入有效的类别名称!"));
            return;
        }
        // The window is looked up on use because the content is built before the dialog that will
        // hold it.
        if (auto* window = findParentComponentOfClass<juce::DocumentWindow>())
            window->exitModalState(1);
    }

    juce::String result;

private:
    RackPrompts& owner;
    juce::TextEditor name;
    juce::TextButton ok{utf8("确定")};
};

class SaveTargetContent : public juce::Component
{
public:
    SaveTargetContent(RackPrompts& prompts, const juce::StringArray& categories) : owner(prompts)
    {
        // Item IDs start at 1 because ComboBox reserves 0 for "nothing selected".
        categoryBox.addItemList(categories, 1);
        categoryBox.setSelectedItemIndex(0, juce::dontSendNotification);
        for (auto* c : std::initializer_list<juce::Component*>{&categoryLabel, &categoryBox, &nameLabel, &name, &ok})
            addAndMakeVisible(c);
        ok.onClick = [this] { accept(); };
        setSize(300, 110);
    }

    void resized() override
    {
        categoryLabel.setBounds(10, 10, 60, 24);
        categoryBox.setBounds(70, 10, 220, 24);
        nameLabel.setBounds(10, 42, 60, 24);
        name.setBounds(70, 42, 220, 24);
        ok.setBounds(110, 76, 80, 24);
    }

    // Without categories no input could succeed, so the dialog ends with 0 and the caller gets an
    // empty string. A blank name keeps it open instead.
    void accept()
    {
        auto* window = findParentComponentOfClass<juce::DocumentWindow>();
        if (categoryBox.getNumItems() == 0)
        {
            owner.showMessage(utf8("还没有创建类别, 请到列表界面,创建类别,然后再保存!"));
            if (window != nullptr)
                window->exitModalState(0);
            return;
        }
        if (name.getText().trim().isEmpty())
        {
            owner.showMessage(utf8("请输入有效的名称!"));
            return;
        }
        // Category "Vocal" and name " Warm " give "Vocal/Warm". The name is not searched for "/",
        // so a reader who splits the text must allow for more than one.
        result = categoryBox.getText() + "/" + name.getText().trim();
        if (window != nullptr)
            window->exitModalState(1);
    }

    juce::String result;

private:
    RackPrompts& owner;
    juce::Label categoryLabel{{}, utf8("类别:")}, nameLabel{{}, utf8("名称:")};
    juce::ComboBox categoryBox;
    juce::TextEditor name;
    juce::TextButton ok{utf8("确定添加")};
};

// Returns the value given to exitModalState, by which the callers tell acceptance (1) from closing
// (0). Other messages are still dispatched while the loop runs, so callers can be re-entered.
int runModal(SmallDialog& dialog, juce::Point<int> topLeft)
{
    dialog.setTopLeftPosition(topLeft);
    dialog.setVisible(true);
    dialog.setAlwaysOnTop(true);
    return dialog.runModalLoop();
}
} // namespace

void JuceRackPrompts::showMessage(const juce::String& text)
{
    juce::AlertWindow::showMessageBox(juce::MessageBoxIconType::InfoIcon, utf8("提示"), text);
}

bool JuceRackPrompts::askOkCancel(const juce::String& text)
{
    return juce::AlertWindow::showOkCancelBox(juce::MessageBoxIconType::QuestionIcon, utf8("提示"), text);
}

juce::String JuceRackPrompts::askCategoryName(juce::Point<int> topLeft)
{
    // Declared before the dialog so that it is destroyed after it; the dialog points to the
    // content without owning it.
    CategoryNameContent content(*this);
    SmallDialog dialog(utf8("添加分类"), &content);
    return runModal(dialog, topLeft) == 1 ? content.result : juce::String();
}

juce::String JuceRackPrompts::askSaveTarget(const juce::StringArray& categories, juce::Point<int> topLeft)
{
    // The same order matters here: the content must outlive the dialog, and its result is read
    // after the loop has ended.
    SaveTargetContent content(*this, categories);
    SmallDialog dialog(utf8("保存音效"), &content);
    return runModal(dialog, topLeft) == 1 ? content.result : juce::String();
}

juce::File JuceRackPrompts::askSaveFile(const juce::File& start, const juce::String& title)
{
    juce::FileChooser chooser(title, start, "*.efx");
    return chooser.browseForFileToSave(true) ? chooser.getResult() : juce::File();
}

juce::Array<juce::File> JuceRackPrompts::askOpenFiles(const juce::String& title)
{
    // The pattern lets any file be chosen, so the caller has to check what it gets.
    juce::FileChooser chooser(title, {}, "*");
    return chooser.browseForMultipleFilesToOpen() ? chooser.getResults() : juce::Array<juce::File>();
}

} // namespace sonaro
