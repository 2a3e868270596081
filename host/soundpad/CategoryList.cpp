/*
 * Shows the library's categories in a list box and turns clicks and messages into add, delete and
 * rename. Each action asks through prompts, acts on the library or posts to the page, then changes
 * the names held by model, refreshes listBox and selects a row. That selection makes the page show
 * a category, so it comes after the names are updated and after 14 or 17 is posted. Refused or
 * cancelled actions return before touching the list.
 */
#include "soundpad/CategoryList.h"

#include "settings/MyMessage.h"
#include "soundpad/JuceSoundPadPrompts.h"

// model takes this list as the receiver of row menu messages and the page as the receiver of
// selections. It is declared before listBox, which gets its address here.
CategoryList::CategoryList(juce::MessageListener& localPage_, sonaro::SoundLibrary library_,
                           std::unique_ptr<sonaro::SoundPadPrompts> prompts_)
    : localPage(localPage_), library(std::move(library_)),
      prompts(prompts_ != nullptr ? std::move(prompts_)
                                  : std::make_unique<sonaro::JuceSoundPadPrompts>()),
      model(*this, localPage_), listBox({}, &model)
{
    addButton.setButtonText(juce::String::fromUTF8("＋"));
    deleteButton.setButtonText(juce::String::fromUTF8("×"));
    addButton.addListener(this);
    deleteButton.addListener(this);
    addAndMakeVisible(addButton);
    addAndMakeVisible(deleteButton);
    addAndMakeVisible(listBox);
    reloadAndSelectFirst();
}

CategoryList::~CategoryList()
{
    // Detaches the box first, so that it cannot call into model while the members are being
    // destroyed.
    listBox.setModel(nullptr);
}

void CategoryList::handleMessage(const juce::Message& message)
{
    const auto* myMessage = dynamic_cast<const MyMessage*>(&message);
    if (myMessage == nullptr)
        return;
    // Both codes act on the row selected when the message arrives; the message names no category.
    if (myMessage->code == 16)
        deleteSelectedCategory();
    else if (myMessage->code == 18)
        renameSelectedCategory(myMessage->point);
}

void CategoryList::resized()
{
    addButton.setBounds(0, 0, 50, 20);
    deleteButton.setBounds(50, 0, 50, 20);
    listBox.setBounds(0, 20, getWidth(), getHeight() - 20);
}

void CategoryList::addCategory()
{
    // The dialog opens 20 pixels down, at the button's lower edge.
    const auto name = prompts->askNewCategoryName(addButton.getScreenPosition().translated(0, 20));
    if (name.isEmpty())
        return;
    switch (library.addCategory(name))
    {
    case sonaro::SoundLibrary::AddResult::exists:
        prompts->showMessage(juce::MessageBoxIconType::WarningIcon,
                             juce::String::fromUTF8("此分类已经存在"));
        return;
    case sonaro::SoundLibrary::AddResult::invalidName:
        prompts->showMessage(juce::MessageBoxIconType::InfoIcon,
                             juce::String::fromUTF8("请输入有效的类别名称!"));
        return;
    case sonaro::SoundLibrary::AddResult::created:
    case sonaro::SoundLibrary::AddResult::failed: // silent: the listing shows what is there
        // Selects the first row, not the new category.
        reloadAndSelectFirst();
        return;
    }
}

void CategoryList::deleteSelectedCategory()
{
    const auto name = getSelectedCategory();
    if (name.isEmpty())
    {
        prompts->showMessage(juce::MessageBoxIconType::WarningIcon,
                             juce::String::fromUTF8("请选择一个分类"));
        return;
    }
    if (prompts->askYesNoCancel(
            juce::MessageBoxIconType::InfoIcon,
            juce::String::fromUTF8("确认要删除这个分类吗? 分类里面的音效也会全部删除!")) !=
        sonaro::SoundPadPrompts::Answer::yes)
        return;
    // The page drops the bindings and the folder; the list forgets the name at once
    // instead of waiting for the folder to go.
    localPage.postMessage(new MyMessage(14, 0, name));
    // name is a copy, so it outlives the entry removed here. The box must then be told of the
    // shorter list before a row is selected.
    model.getNames().removeString(name);
    listBox.updateContent();
    // Row 0 is now another category; when the last one was deleted nothing is selected and no 8
    // follows.
    selectRow(0);
}

void CategoryList::renameSelectedCategory(juce::Point<int> dialogTopLeft)
{
    const auto oldName = getSelectedCategory();
    if (oldName.isEmpty())
        return;
    const auto typed = prompts->askRenamedCategoryName(oldName, dialogTopLeft);
    if (typed.isEmpty())
        return;
    // The folder, message 17 and the row all use this converted name, so they agree: "a/b:c"
    // becomes "a-b-c" in all three.
    const auto newName = sonaro::SoundLibrary::renamedCategoryName(typed);
    switch (library.renameCategory(oldName, newName))
    {
    case sonaro::SoundLibrary::RenameResult::renamed:
        break;
    case sonaro::SoundLibrary::RenameResult::taken:
        prompts->showMessage(juce::MessageBoxIconType::WarningIcon,
                             juce::String::fromUTF8("此名称已被占用"));
        return;
    case sonaro::SoundLibrary::RenameResult::invalidName:
        prompts->showMessage(juce::MessageBoxIconType::InfoIcon,
                             juce::String::fromUTF8("请输入有效的类别名称!"));
        return;
    case sonaro::SoundLibrary::RenameResult::unchanged:
    case sonaro::SoundLibrary::RenameResult::failed:
        return;
    }
    localPage.postMessage(new MyMessage(17, 0, oldName + "|" + newName));
    // Replaced in place, so the category keeps its row instead of being listed anew.
    const int row = model.getNames().indexOf(oldName);
    if (row >= 0)
        model.getNames().set(row, newName);
    listBox.updateContent();
    // Selected again, so that the page also shows the category under its new name (8).
    selectRow(row);
    // The row count is unchanged, so the repaint makes sure that the new text is drawn.
    listBox.repaint();
}

void CategoryList::reloadAndSelectFirst()
{
    model.getNames() = library.listCategories();
    listBox.updateContent();
    selectRow(0);
}

juce::String CategoryList::getSelectedCategory() const
{
    const int row = listBox.getSelectedRow();
    // The box reports -1 without a selection; with three names only rows 0 to 2 pass.
    return juce::isPositiveAndBelow(row, model.getNames().size()) ? model.getNames()[row]
                                                                  : juce::String();
}

void CategoryList::buttonClicked(juce::Button* button)
{
    if (button == &addButton)
        addCategory();
    else if (button == &deleteButton)
        deleteSelectedCategory();
}

void CategoryList::selectRow(int row)
{
    // Cleared first: selecting the row that is already selected would tell the page nothing.
    listBox.deselectAllRows();
    listBox.selectRow(row);
}
