#pragma once

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** The category names of the category list's ListBox, in listing order, and the rows'
    painting, selection message and row menu. Message thread. */
class MyListModel : public juce::ListBoxModel
{
public:
    /** Ids of the row menu's items. */
    static constexpr int deleteItem = 1;
    static constexpr int renameItem = 2;

    /** categoryList receives the row menu's messages (16, 18), localPage the selection
        (8); both must outlive the model. */
    MyListModel(juce::MessageListener& categoryList, juce::MessageListener& localPage);

    juce::StringArray& getNames() { return names; }
    const juce::StringArray& getNames() const { return names; }

    int getNumRows() override;

    /** White at 10 % opacity behind a selected row; the name in white, 0.7 x the row
        height, 5 pixels from the left, vertically centred, cut with an ellipsis. */
    void paintListBoxItem(int rowNumber, juce::Graphics& g, int width, int height,
                          bool rowIsSelected) override;

    /** A right-button click (which has selected the row) shows the row menu at the mouse. */
    void listBoxItemClicked(int row, const juce::MouseEvent& event) override;

    /** Posts 8 with the selected row's name to the local page. */
    void selectedRowsChanged(int lastRowSelected) override;

    /** The row menu: id 1 "删除", id 2 "重命名". */
    static juce::PopupMenu rowMenu();

    /** The row menu's answer: deleteItem posts 16 to the category list; renameItem posts 18
        with mouseOnScreen moved 20 pixels down; anything else (0: dismissed) nothing. */
    void menuItemChosen(int itemId, juce::Point<int> mouseOnScreen);

private:
    juce::MessageListener& categoryList;
    juce::MessageListener& localPage;
    juce::StringArray names;

    JUCE_DECLARE_WEAK_REFERENCEABLE(MyListModel)
};
