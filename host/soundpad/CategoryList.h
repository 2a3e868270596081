#pragma once

#include "soundpad/MyListModel.h"
#include "soundpad/SoundLibrary.h"
#include "soundpad/SoundPadPrompts.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The category column of the local-sounds tab: "＋" and "×" above a ListBox of the
    sound library's categories. It adds, deletes and renames categories and tells the local
    page by MyMessage: 8 (a category selected), 14 (a category is being deleted: its
    bindings and folder are the page's to drop), 17 (renamed, "old|new"). Message thread. */
class CategoryList : public juce::Component,
                     public juce::MessageListener,
                     private juce::Button::Listener
{
public:
    /** localPage is the local-sounds page's listener and must outlive the list. prompts
        shows the boxes and dialogs; null means the real JUCE ones. Fills the list and
        selects its first row (which posts 8). */
    CategoryList(juce::MessageListener& localPage, sonaro::SoundLibrary library,
                 std::unique_ptr<sonaro::SoundPadPrompts> prompts = nullptr);
    ~CategoryList() override;

    /** 16: delete the selected category; 18: rename it with the dialog at the point. */
    void handleMessage(const juce::Message& message) override;

    void resized() override;

    /** "＋": asks for a name with the dialog below the button and creates the category;
        a name that exists is refused with a warning. */
    void addCategory();

    /** "×" and "删除": after confirmation posts 14 with the selected category and takes it
        out of the list; warns when no row is selected. */
    void deleteSelectedCategory();

    /** "重命名": asks for the new name with the dialog at dialogTopLeft (screen), renames
        the folder and posts 17 "old|new"; a taken name is refused with a warning. */
    void renameSelectedCategory(juce::Point<int> dialogTopLeft);

    /** Lists the categories again and selects the first row, which posts 8 (also when the
        first row was selected before). */
    void reloadAndSelectFirst();

    /** The selected category; empty when no row is selected. */
    juce::String getSelectedCategory() const;

    /** The categories shown, in listing order. */
    const juce::StringArray& getCategories() const { return model.getNames(); }

    juce::TextButton& getAddButton() { return addButton; }
    juce::TextButton& getDeleteButton() { return deleteButton; }
    juce::ListBox& getListBox() { return listBox; }
    MyListModel& getModel() { return model; }

private:
    void buttonClicked(juce::Button* button) override;
    void selectRow(int row);

    juce::MessageListener& localPage;
    const sonaro::SoundLibrary library;
    std::unique_ptr<sonaro::SoundPadPrompts> prompts;
    juce::TextButton addButton;
    juce::TextButton deleteButton;
    MyListModel model;
    juce::ListBox listBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CategoryList)
};
