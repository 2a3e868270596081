/*
 * Supplies the rows of the category list and turns what the user does with them into messages. A
 * selection goes to the local page, a choice from the row menu to the category list; the model
 * itself deletes and renames nothing. Since the messages are posted, the receivers act after the
 * mouse or menu callback has returned.
 */
#include "soundpad/MyListModel.h"

#include "settings/MyMessage.h"

MyListModel::MyListModel(juce::MessageListener& categoryList_, juce::MessageListener& localPage_)
    : categoryList(categoryList_), localPage(localPage_)
{
}

int MyListModel::getNumRows()
{
    return names.size();
}

void MyListModel::paintListBoxItem(int rowNumber, juce::Graphics& g, int width, int height,
                                   bool rowIsSelected)
{
    if (rowIsSelected)
        g.fillAll(juce::Colours::white.withAlpha(0.1f));
    // ListBox may ask for a row that no longer exists after names has shrunk: with 3 names, row 3
    // gets no text.
    if (!juce::isPositiveAndBelow(rowNumber, names.size()))
        return;
    g.setColour(juce::Colours::white);
    g.setFont(float(height) * 0.7f);
    // The width is reduced by the 5 pixel offset, so that a long name is cut at the row's edge and
    // not beyond it.
    g.drawText(names[rowNumber], 5, 0, width - 5, height, juce::Justification::centredLeft, true);
}

void MyListModel::listBoxItemClicked(int, const juce::MouseEvent& event)
{
    if (!event.mods.isPopupMenu())
        return;
    // The menu is answered later, when the model may already be gone; the weak reference turns
    // that case into nothing. The mouse position is read when the answer arrives, not when the
    // menu opens.
    rowMenu().showMenuAsync(juce::PopupMenu::Options().withMousePosition(),
                            [model = juce::WeakReference<MyListModel>(this)](int itemId)
                            {
                                if (model != nullptr)
                                    model->menuItemChosen(itemId,
                                                          juce::Desktop::getMousePosition());
                            });
}

void MyListModel::selectedRowsChanged(int lastRowSelected)
{
    // ListBox passes -1 when nothing is selected any more; no message is posted then, and the page
    // keeps what it shows.
    if (juce::isPositiveAndBelow(lastRowSelected, names.size()))
        localPage.postMessage(new MyMessage(8, 0, names[lastRowSelected]));
}

juce::PopupMenu MyListModel::rowMenu()
{
    juce::PopupMenu menu;
    menu.addItem(deleteItem, juce::String::fromUTF8("删除"));
    menu.addItem(renameItem, juce::String::fromUTF8("重命名"));
    return menu;
}

void MyListModel::menuItemChosen(int itemId, juce::Point<int> mouseOnScreen)
{
    if (itemId == deleteItem)
        categoryList.postMessage(new MyMessage(16));
    else if (itemId == renameItem)
        categoryList.postMessage(new MyMessage(18, 0, {}, {}, mouseOnScreen.translated(0, 20)));
}
