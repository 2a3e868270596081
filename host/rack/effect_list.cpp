/*
 * Shows the effect library as two linked lists and turns clicks into loads. A click posts a
 * my_message to the component itself; handleMessage() then reads the current selection and either
 * refills the right list or posts the chosen effect upwards and saves it. The arrays categories
 * and effects are what the list boxes draw from, so a change to either has to be followed by
 * updateContent(). shownCategory remembers whose effects are on the right, apart from what is
 * selected on the left.
 */
#include "rack/effect_list.h"

#include "settings/Utf8.h"
#include "rack/my_message.h"
#include "settings/IniKeys.h"
#include "settings/MyMessage.h"

namespace sonaro
{

namespace
{
// Draws a row for both lists. A fontShare of 0 keeps the font already set; otherwise it is a share
// of the row height, so 0.7 in a 20 pixel row gives 14.
void paintRow(juce::Component& owner, juce::Graphics& g, const juce::String& text, int width, int height,
              bool selected, float fontShare)
{
    const auto panel = owner.findColour(juce::ResizableWindow::backgroundColourId);
    if (selected)
    {
        g.setColour(panel.darker(0.1f));
        g.fillRect(0, 0, width, height);
        // The marker strip is 3 pixels wide, and the text starts at 3 to clear it.
        g.setColour(owner.findColour(juce::TextButton::buttonOnColourId));
        g.fillRect(0, 0, 3, height);
    }
    g.setColour(owner.findColour(juce::Label::textColourId));
    if (fontShare > 0.0f)
        g.setFont(float(height) * fontShare);
    g.drawText(text, 3, 0, width - 3, height, juce::Justification::centredLeft);
}
} // namespace

class effect_list::SourceItemListboxContents : public juce::ListBoxModel
{
public:
    explicit SourceItemListboxContents(effect_list& o) : owner(o) {}
    int getNumRows() override { return owner.categories.size(); }
    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override
    {
        paintRow(owner, g, owner.categories[row], width, height, selected, 0.0f);
    }
    void listBoxItemClicked(int, const juce::MouseEvent&) override
    {
        // Posted rather than called, so the reload runs after the list box has finished with the
        // click. The row is not passed on: the handler asks the list for its selection.
        owner.postMessage(new my_message("change category"));
    }

private:
    effect_list& owner;
};

class effect_list::SourceItemListboxContents2 : public juce::ListBoxModel
{
public:
    explicit SourceItemListboxContents2(effect_list& o) : owner(o) {}
    int getNumRows() override { return owner.effects.size(); }
    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override
    {
        paintRow(owner, g, owner.effects[row], width, height, selected, 0.7f);
    }
    void listBoxItemClicked(int, const juce::MouseEvent&) override
    {
        owner.postMessage(new my_message("load new effect"));
    }

private:
    effect_list& owner;
};

// Only the categories are loaded here; the right list stays empty until a "change category"
// message arrives.
effect_list::effect_list(EffectLibrary lib, SettingsFile ini, RackPrompts& p, juce::MessageListener& listener)
    : library(std::move(lib)), settings(std::move(ini)), prompts(p), up(listener),
      categoryModel(std::make_unique<SourceItemListboxContents>(*this)),
      effectModel(std::make_unique<SourceItemListboxContents2>(*this))
{
    setName("effect_list");
    addButton.setButtonText(utf8("添加"));
    deleteButton.setButtonText(utf8("删除"));
    deleteEffectButton.setButtonText(utf8("删除音效"));
    addButton.onClick = [this] { addCategory(); };
    deleteButton.onClick = [this] { deleteCategory(); };
    deleteEffectButton.onClick = [this] { deleteEffect(); };
    categoryList.setName("D+D source");
    categoryList.setModel(categoryModel.get());
    effectList.setName("effects");
    effectList.setModel(effectModel.get());
    // These two backgrounds are worked out once, from the panel colour at construction, whereas
    // paint() looks the colour up each time.
    const auto panel = findColour(juce::ResizableWindow::backgroundColourId);
    categoryList.setColour(juce::ListBox::backgroundColourId, panel.darker(0.2f));
    effectList.setColour(juce::ListBox::backgroundColourId, panel.darker(0.05f));
    for (auto* c : std::initializer_list<juce::Component*>{&addButton, &deleteButton, &deleteEffectButton,
                                                           &categoryList, &effectList})
        addAndMakeVisible(c);
    reloadCategories();
}

effect_list::~effect_list()
{
    // The models are declared after the list boxes and so are destroyed before them; detaching
    // keeps the boxes from holding dangling pointers.
    categoryList.setModel(nullptr);
    effectList.setModel(nullptr);
}

juce::String effect_list::selectedCategory() const
{
    const int row = categoryList.getSelectedRow();
    // StringArray gives an empty string for an index past its end, so a row left over from a
    // longer list reads as no choice.
    return row >= 0 ? categories[row] : juce::String();
}

juce::String effect_list::selectedEffect() const
{
    const int row = effectList.getSelectedRow();
    return row >= 0 ? effects[row] : juce::String();
}

void effect_list::reloadCategories()
{
    // The name must be read before the array is replaced, since the row number only fits the old
    // order. If the category at row 0 disappears, the one selected at row 1 is found again at row
    // 0.
    const auto selected = selectedCategory();
    categories = library.categories();
    categoryList.updateContent();
    const int row = categories.indexOf(selected);
    if (row >= 0)
        categoryList.selectRow(row);
    else
        categoryList.deselectAllRows();
    categoryList.repaint();
}

void effect_list::reloadEffects()
{
    // Later loads and deletions use this name, so they act on the effects on show even if the left
    // selection has moved since.
    shownCategory = selectedCategory();
    effects = shownCategory.isEmpty() ? juce::StringArray() : library.effects(shownCategory);
    // Otherwise the old row number would pick an unrelated effect of the new category.
    effectList.deselectAllRows();
    effectList.updateContent();
    effectList.repaint();
}

void effect_list::addCategory()
{
    // The prompt is placed at the button's lower left corner, in screen coordinates. An empty
    // answer adds nothing.
    const auto name = prompts.askCategoryName(addButton.getScreenPosition() + juce::Point<int>(0, addButton.getHeight()));
    if (name.isEmpty())
        return;
    library.addCategory(name);
    reloadCategories();
}

void effect_list::deleteCategory()
{
    const auto category = selectedCategory();
    if (category.isEmpty())
    {
        prompts.showMessage(utf8("请选择一个类别先!"));
        return;
    }
    if (!prompts.askOkCancel(utf8("确定要删除这个类别吗,类别中的所有音效都将被删除!")))
        return;
    library.deleteCategory(category);
    effects.clear();
    effectList.updateContent();
    // With no row selected, reloadCategories() has no name to restore and leaves the left list
    // without a choice.
    categoryList.deselectAllRows();
    reloadCategories();
    prompts.showMessage(utf8("完成删除工作!"));
}

void effect_list::deleteEffect()
{
    const auto effect = selectedEffect();
    if (effect.isEmpty())
    {
        prompts.showMessage(utf8("请选择一个音效,再删除!"));
        return;
    }
    if (!prompts.askOkCancel(utf8("你确定要删除此音效吗?")))
        return;
    // The effect's name comes from the right list, so it is paired with shownCategory and not with
    // the left selection. The array is then read again from the library.
    library.deleteEffect(shownCategory, effect);
    effects = library.effects(shownCategory);
    effectList.deselectAllRows();
    effectList.updateContent();
    effectList.repaint();
}

void effect_list::paint(juce::Graphics& g)
{
    g.fillAll(findColour(juce::ResizableWindow::backgroundColourId));
}

void effect_list::resized()
{
    addButton.setBounds(0, 0, 50, 20);
    deleteButton.setBounds(50, 0, 50, 20);
    deleteEffectButton.setBounds(100, 0, 80, 20);
    // The left list keeps a width of 100 and the right one takes the rest. jmax stops negative
    // sizes: a height of 12 gives 0, not -8.
    categoryList.setBounds(0, 20, 100, juce::jmax(0, getHeight() - 20));
    effectList.setBounds(100, 20, juce::jmax(0, getWidth() - 100), juce::jmax(0, getHeight() - 20));
}

void effect_list::handleMessage(const juce::Message& message)
{
    const auto* m = dynamic_cast<const my_message*>(&message);
    if (m == nullptr)
        return;
    if (m->command == "change category")
        reloadEffects();
    else if (m->command == "load new effect")
    {
        const auto effect = selectedEffect();
        if (shownCategory.isEmpty() || effect.isEmpty())
            return;
        // postMessage() only queues, so both settings are written before the listener handles
        // this.
        up.postMessage(new MyMessage(3, 0, shownCategory + "/" + effect));
        settings.setString(IniKeys::lastdir, shownCategory);
        settings.setString(IniKeys::lasteffect, effect);
    }
}

} // namespace sonaro
