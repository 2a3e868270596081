/*
 * Drives CategoryList against a real temporary folder, with a fake in place of the dialogs and a
 * recording listener in place of the page. A typical test makes category folders, builds the list,
 * sets the fake's answer, acts, and then compares folders, names shown, boxes and posted messages.
 * Messages are asynchronous, so they are dispatched before they are compared. A counter stands in
 * for folder creation times, which makes the listing order predictable. The last two tests check
 * MyListModel alone: its row painting and its row menu.
 */
#include "soundpad/CategoryList.h"

#include "settings/MyMessage.h"
#include "settings/testing/MessageLoop.h"
#include "settings/testing/TestImages.h"
#include "soundpad/test/FakeSoundPadPrompts.h"
#include "settings/Utf8.h"

#include <gtest/gtest.h>

#include <map>

using sonaro::utf8;

namespace
{

using sonaro::test::FakeSoundPadPrompts;
using Answer = sonaro::SoundPadPrompts::Answer;

// The parts of a MyMessage that the list's tests compare; its integer value and second text are
// not recorded.
struct Posted
{
    int code;
    juce::String text1;
    juce::Point<int> point;

    bool operator==(const Posted&) const = default;
};

juce::StringArray names(std::initializer_list<juce::String> list)
{
    juce::StringArray array;
    for (const auto& name : list)
        array.add(name);
    return array;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Posted. It makes failed comparisons readable.
void PrintTo(const Posted& p, std::ostream* os)
{
    *os << "{" << p.code << ", \"" << p.text1 << "\", " << p.point.toString() << "}";
}

class RecordingListener : public juce::MessageListener
{
public:
    void handleMessage(const juce::Message& message) override
    {
        // Copies the fields, as the message itself is gone once it has been delivered.
        if (auto* m = dynamic_cast<const MyMessage*>(&message))
            posted.push_back({m->code, m->text1, m->point});
    }

    /** What arrived since the last call. */
    std::vector<Posted> take()
    {
        // Posted messages wait in the queue, so they are delivered before the record is handed
        // over and emptied. An empty result therefore means that nothing was posted.
        sonaro::test::dispatchPendingMessages();
        return std::exchange(posted, {});
    }

    std::vector<Posted> posted;
};

/** A library whose folders are "created" in the order the test first sees them, so that
    the listing order does not hang on the file system's clock. */
class CategoryListTest : public testing::Test
{
protected:
    // The library gets a clock that captures the fixture, so a library must not be used after the
    // fixture is gone.
    sonaro::SoundLibrary makeLibrary()
    {
        return sonaro::SoundLibrary(root.folder,
                                    [this](const juce::File& f)
                                    {
                                        // A name seen before keeps its time; a new one takes
                                        // nextTime, which then moves on. With "a" made at 1000, a
                                        // folder added through the list is first seen at 1001 and
                                        // sorts after it.
                                        auto [it, isNew] =
                                            created.try_emplace(f.getFileName(), nextTime);
                                        nextTime += isNew ? 1 : 0;
                                        return it->second;
                                    });
    }

    // Fixes the time along with the folder, so categories are listed in the order of these calls:
    // the first gets 1000, the second 1001. Calling it again for an existing folder succeeds and
    // gives it a later time.
    void makeCategory(const juce::String& name)
    {
        ASSERT_TRUE(root.folder.getChildFile(name).createDirectory());
        created[name] = nextTime++;
    }

    /** A list of the categories made so far, its first row's message taken. */
    void makeList()
    {
        // The list takes ownership of the fake; prompts stays as a plain pointer for the test and
        // is valid only as long as this list lives.
        auto fake = std::make_unique<FakeSoundPadPrompts>();
        prompts = fake.get();
        list = std::make_unique<CategoryList>(page, makeLibrary(), std::move(fake));
        // Without a parent these are screen coordinates, from which the position of the add dialog
        // follows.
        list->setBounds(10, 30, 100, 300);
        // Drops the 8 posted by the constructor, so that tests see only what they cause
        // themselves.
        page.take();
    }

    juce::File folder(const juce::String& name) const { return root.folder.getChildFile(name); }

    // Compares every box shown since the fake was made or its boxes were cleared, in order. The
    // count is asserted first, so the loop cannot index past the end.
    void expectBoxes(std::initializer_list<std::pair<juce::MessageBoxIconType, const char*>> boxes)
    {
        ASSERT_EQ(prompts->boxes.size(), boxes.size());
        size_t i = 0;
        for (const auto& [icon, text] : boxes)
        {
            EXPECT_EQ(prompts->boxes[i].icon, icon) << "box " << i;
            EXPECT_EQ(prompts->boxes[i].text, utf8(text)) << "box " << i;
            ++i;
        }
    }

    sonaro::test::TempFolder root;
    std::map<juce::String, std::int64_t> created;
    std::int64_t nextTime = 1000;
    RecordingListener page;
    FakeSoundPadPrompts* prompts = nullptr;
    // Declared after page, so it is destroyed before the listener it refers to.
    std::unique_ptr<CategoryList> list;

    const juce::MessageBoxIconType info = juce::MessageBoxIconType::InfoIcon;
    const juce::MessageBoxIconType warning = juce::MessageBoxIconType::WarningIcon;
};

} // namespace

// The names are in neither ascending nor descending order, so only the creation times explain the
// result. The list is built directly because makeList() would swallow the 8 being checked.
TEST_F(CategoryListTest, ListsCategoriesOldestFirstAndShowsTheFirstAtConstruction)
{
    makeCategory("zebra");
    makeCategory(utf8("掌声"));
    makeCategory("apple");
    CategoryList categories(page, makeLibrary(), std::make_unique<FakeSoundPadPrompts>());
    EXPECT_EQ(categories.getCategories(), names({"zebra", utf8("掌声"), "apple"}));
    EXPECT_EQ(categories.getListBox().getSelectedRow(), 0);
    EXPECT_EQ(page.take(), std::vector<Posted>({{8, "zebra", {}}}));
}

// The component is 100 by 300, and the 20 pixels of buttons leave 280 for the box.
TEST_F(CategoryListTest, ButtonsAboveTheListBox)
{
    makeList();
    EXPECT_EQ(list->getAddButton().getButtonText(), utf8("＋"));
    EXPECT_EQ(list->getAddButton().getBounds(), juce::Rectangle<int>(0, 0, 50, 20));
    EXPECT_EQ(list->getDeleteButton().getButtonText(), utf8("×"));
    EXPECT_EQ(list->getDeleteButton().getBounds(), juce::Rectangle<int>(50, 0, 50, 20));
    EXPECT_EQ(list->getListBox().getBounds(), juce::Rectangle<int>(0, 20, 100, 280));
}

TEST_F(CategoryListTest, SelectingARowShowsItsCategory)
{
    makeCategory("a");
    makeCategory("b");
    makeList();
    // Goes to the box directly, as a click would, and not through the list's own methods.
    list->getListBox().selectRow(1);
    EXPECT_EQ(page.take(), std::vector<Posted>({{8, "b", {}}}));
    EXPECT_EQ(list->getSelectedCategory(), "b");
}

TEST_F(CategoryListTest, AddCreatesTheFolderReloadsAndShowsTheFirstRow)
{
    makeCategory("a");
    makeList();
    prompts->dialogAnswer = utf8("新分类");
    // triggerClick() works asynchronously, so the click is only handled by the dispatch that
    // follows.
    list->getAddButton().triggerClick();
    sonaro::test::dispatchPendingMessages();

    ASSERT_EQ(prompts->dialogAsks.size(), 1u);
    EXPECT_EQ(prompts->dialogAsks[0].topLeft, juce::Point<int>(10, 50)); // button + 20 down
    EXPECT_TRUE(folder(utf8("新分类")).isDirectory());
    EXPECT_EQ(list->getCategories(), names({"a", utf8("新分类")}));
    // Row 0 was selected before as well; that 8 arrives again for "a" shows that the selection was
    // cleared first.
    EXPECT_EQ(list->getListBox().getSelectedRow(), 0);
    EXPECT_EQ(page.take(), std::vector<Posted>({{8, "a", {}}}));
    EXPECT_TRUE(prompts->boxes.empty());
}

// Starts with no folders: the constructor then has no row to select, and adding the first category
// brings the first 8.
TEST_F(CategoryListTest, AddingTheFirstCategoryShowsIt)
{
    makeList();
    EXPECT_TRUE(list->getCategories().isEmpty());
    prompts->dialogAnswer = "first";
    list->addCategory();
    EXPECT_EQ(list->getCategories(), names({"first"}));
    EXPECT_EQ(page.take(), std::vector<Posted>({{8, "first", {}}}));
}

TEST_F(CategoryListTest, AddingAnExistingCategoryWarnsAndChangesNothing)
{
    makeCategory("a");
    makeCategory("b");
    makeList();
    // Row 1 is selected so that an unwanted reload would show, as it would move the selection to
    // row 0.
    list->getListBox().selectRow(1);
    page.take();
    prompts->dialogAnswer = "a";
    list->addCategory();
    expectBoxes({{warning, "此分类已经存在"}});
    EXPECT_EQ(list->getCategories(), names({"a", "b"}));
    EXPECT_EQ(list->getListBox().getSelectedRow(), 1);
    EXPECT_TRUE(page.take().empty());
}

// dialogAnswer is left unset, which stands for a closed dialog. The single child counted is the
// folder of "a".
TEST_F(CategoryListTest, ClosingTheAddDialogDoesNothing)
{
    makeCategory("a");
    makeList();
    list->addCategory();
    EXPECT_EQ(prompts->dialogAsks.size(), 1u);
    EXPECT_TRUE(prompts->boxes.empty());
    EXPECT_EQ(root.folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
    EXPECT_TRUE(page.take().empty());
}

TEST_F(CategoryListTest, DeleteWithoutASelectionWarnsAndAsksNothing)
{
    makeCategory("a");
    makeList();
    // Clearing the selection posts nothing itself, which the empty take() at the end also relies
    // on.
    list->getListBox().deselectAllRows();
    list->getDeleteButton().triggerClick();
    sonaro::test::dispatchPendingMessages();
    expectBoxes({{warning, "请选择一个分类"}});
    EXPECT_EQ(list->getCategories(), names({"a"}));
    EXPECT_TRUE(page.take().empty());
}

TEST_F(CategoryListTest, DeleteConfirmedTellsThePageDropsTheRowAndShowsTheNewFirst)
{
    makeCategory("a");
    makeCategory("b");
    makeCategory("c");
    makeList();
    // Goes through with the fake's preset answer; the tests that want a refusal set
    // yesNoCancelAnswer.
    list->deleteSelectedCategory();

    expectBoxes({{info, "确认要删除这个分类吗? 分类里面的音效也会全部删除!"}});
    EXPECT_EQ(prompts->boxes[0].kind, FakeSoundPadPrompts::Kind::yesNoCancel);
    // The page has to hear of the deletion before it is told to show the next category, so the
    // order matters here.
    EXPECT_EQ(page.take(), std::vector<Posted>({{14, "a", {}}, {8, "b", {}}}));
    EXPECT_EQ(list->getCategories(), names({"b", "c"}));
    EXPECT_EQ(list->getListBox().getSelectedRow(), 0);
    // The folder is the page's to delete, after it has dropped the bindings.
    EXPECT_TRUE(folder("a").isDirectory());
}

// Both answers other than yes must leave the list alone. Each round builds a new list with a new
// fake, so the box count starts from zero again.
TEST_F(CategoryListTest, DeleteAnsweredNoOrCancelKeepsEverything)
{
    for (const auto answer : {Answer::no, Answer::cancel})
    {
        makeCategory("a");
        makeList();
        prompts->yesNoCancelAnswer = answer;
        list->deleteSelectedCategory();
        EXPECT_EQ(prompts->boxes.size(), 1u);
        EXPECT_EQ(list->getCategories(), names({"a"}));
        EXPECT_TRUE(page.take().empty());
    }
}

TEST_F(CategoryListTest, DeletingTheLastCategoryLeavesAnEmptyList)
{
    makeCategory("only");
    makeList();
    list->deleteSelectedCategory();
    EXPECT_TRUE(list->getCategories().isEmpty());
    // No row is left to select, so 14 is the only message.
    EXPECT_EQ(list->getListBox().getSelectedRow(), -1);
    EXPECT_EQ(page.take(), std::vector<Posted>({{14, "only", {}}}));
}

TEST_F(CategoryListTest, RowMenuDeleteAndRenameReachTheListThroughItsMessages)
{
    makeCategory("a");
    makeList();
    prompts->yesNoCancelAnswer = Answer::cancel;
    // The model posts to the list, which handles the choice on dispatch. Cancelling keeps "a"
    // selected for the rename below.
    list->getModel().menuItemChosen(MyListModel::deleteItem, {300, 400});
    sonaro::test::dispatchPendingMessages();
    EXPECT_EQ(prompts->boxes.size(), 1u);

    list->getModel().menuItemChosen(MyListModel::renameItem, {300, 400});
    sonaro::test::dispatchPendingMessages();
    ASSERT_EQ(prompts->dialogAsks.size(), 1u);
    // The model moves the dialog 20 pixels below the chosen point, from 400 to 420.
    EXPECT_EQ(prompts->dialogAsks[0].topLeft, juce::Point<int>(300, 420));
    EXPECT_EQ(prompts->dialogAsks[0].initialText, "a");

    list->getModel().menuItemChosen(0, {300, 400}); // menu dismissed
    sonaro::test::dispatchPendingMessages();
    EXPECT_EQ(prompts->boxes.size(), 1u);
    EXPECT_EQ(prompts->dialogAsks.size(), 1u);
}

// The middle row is renamed to show that the name is replaced in place. Listed anew, the renamed
// folder would be first seen by the clock now and move to the end.
TEST_F(CategoryListTest, RenameMovesTheFolderTellsThePageAndKeepsTheRowSelected)
{
    makeCategory("a");
    makeCategory("b");
    makeCategory("c");
    makeList();
    list->getListBox().selectRow(1);
    page.take();
    prompts->dialogAnswer = utf8("鼓掌");
    list->renameSelectedCategory({5, 6});

    ASSERT_EQ(prompts->dialogAsks.size(), 1u);
    EXPECT_EQ(prompts->dialogAsks[0].topLeft, juce::Point<int>(5, 6));
    EXPECT_EQ(prompts->dialogAsks[0].initialText, "b");
    EXPECT_FALSE(folder("b").exists());
    EXPECT_TRUE(folder(utf8("鼓掌")).isDirectory());
    EXPECT_EQ(list->getCategories(), names({"a", utf8("鼓掌"), "c"}));
    EXPECT_EQ(list->getListBox().getSelectedRow(), 1);
    // 17 must come before 8, so that the page knows the new name before it is asked to show it.
    EXPECT_EQ(page.take(), std::vector<Posted>({{17, utf8("b|鼓掌"), {}}, {8, utf8("鼓掌"), {}}}));
    EXPECT_TRUE(prompts->boxes.empty());
}

// The slash and the colon each become a hyphen, and the folder, the row and both messages carry
// the converted name.
TEST_F(CategoryListTest, RenameReplacesReservedCharactersByHyphens)
{
    makeCategory("a");
    makeList();
    prompts->dialogAnswer = "a/b:c";
    list->renameSelectedCategory({});
    EXPECT_TRUE(folder("a-b-c").isDirectory());
    EXPECT_EQ(list->getCategories(), names({"a-b-c"}));
    EXPECT_EQ(page.take(), std::vector<Posted>({{17, "a|a-b-c", {}}, {8, "a-b-c", {}}}));
}

TEST_F(CategoryListTest, RenameToTheSameNameOrClosingTheDialogDoesNothing)
{
    makeCategory("a");
    makeList();
    // Blanks around the old name do not make a new one, and an empty answer stands for a closed
    // dialog; both end without a box or a message.
    for (const char* answer : {" a ", ""})
    {
        prompts->dialogAnswer = answer;
        list->renameSelectedCategory({});
        EXPECT_TRUE(folder("a").isDirectory());
        EXPECT_EQ(list->getCategories(), names({"a"}));
        EXPECT_TRUE(prompts->boxes.empty());
        EXPECT_TRUE(page.take().empty());
    }
}

TEST_F(CategoryListTest, RenameToATakenNameWarnsAndChangesNothing)
{
    makeCategory("a");
    makeCategory("b");
    makeList();
    ASSERT_TRUE(folder("file").create()); // a file takes the name as well
    for (const char* taken : {"b", "file"})
    {
        // One list serves both rounds, so the first round's box has to go before the second is
        // counted.
        prompts->boxes.clear();
        prompts->dialogAnswer = taken;
        list->renameSelectedCategory({});
        expectBoxes({{warning, "此名称已被占用"}});
        EXPECT_TRUE(folder("a").isDirectory());
        EXPECT_EQ(list->getCategories(), names({"a", "b"}));
        EXPECT_TRUE(page.take().empty());
    }
}

// A name that is refused as such gets the info icon, unlike a taken one, which gets the warning
// icon.
TEST_F(CategoryListTest, RenameToANameThatCannotBeAFolderIsRefused)
{
    makeCategory("a");
    makeList();
    prompts->dialogAnswer = "..";
    list->renameSelectedCategory({});
    expectBoxes({{info, "请输入有效的类别名称!"}});
    EXPECT_TRUE(folder("a").isDirectory());
    EXPECT_EQ(list->getCategories(), names({"a"}));
    EXPECT_TRUE(page.take().empty());
}

// Paints a single row on black and judges it by brightness, so that the test does not hang on the
// exact shapes of the font. The one listener fills both roles of the model, as no messages matter
// here.
TEST(MyListModel, RowsFilledWhenSelectedAndNamesDrawnInWhiteFromFivePixels)
{
    RecordingListener listener;
    MyListModel model(listener, listener);
    model.getNames() = {"WWWWWWWW"};
    ASSERT_EQ(model.getNumRows(), 1);

    const auto paintRow = [&model](bool selected)
    {
        juce::Image image(juce::Image::RGB, 100, 20, true);
        juce::Graphics g(image);
        g.fillAll(juce::Colours::black);
        model.paintListBoxItem(0, g, 100, 20, selected);
        return image;
    };

    const auto isDark = [](juce::Colour c)
    {
        return c.getBrightness() < 0.2f;
    };
    // Counts the columns from x0 up to but not including x1 that hold at least one bright pixel.
    // The break makes each column count once, however many of its pixels are lit.
    const auto litColumnsFrom = [](const juce::Image& image, int x0, int x1)
    {
        int lit = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = 0; y < image.getHeight(); ++y)
                if (image.getPixelAt(x, y).getBrightness() > 0.8f)
                {
                    ++lit;
                    break;
                }
        return lit;
    };

    const auto plain = paintRow(false);
    EXPECT_EQ(plain.getPixelAt(1, 1), juce::Colours::black);
    // Columns 0 to 4 must stay free of text. The wide letters then have to light more than ten
    // columns from 5 on, which rules out a blank row.
    EXPECT_EQ(litColumnsFrom(plain, 0, 5), 0);
    EXPECT_GT(litColumnsFrom(plain, 5, 100), 10);

    // White at 10 % over black: about 0.1 x 255.
    const auto selected = paintRow(true);
    // This pixel lies left of the text, so it shows the row's fill alone.
    const auto background = selected.getPixelAt(1, 1);
    EXPECT_NEAR(background.getRed(), 26, 2);
    EXPECT_EQ(background.getRed(), background.getBlue());
    EXPECT_TRUE(isDark(background));
}

// The ids are written as plain numbers, so that a renumbering shows up here. JUCE reports a
// dismissed menu as 0, so no item may use that.
TEST(MyListModel, RowMenuHasDeleteAndRename)
{
    const auto menu = MyListModel::rowMenu();
    juce::PopupMenu::MenuItemIterator items(menu);
    std::vector<std::pair<int, juce::String>> seen;
    while (items.next())
        seen.emplace_back(items.getItem().itemID, items.getItem().text);
    EXPECT_EQ(seen,
              (std::vector<std::pair<int, juce::String>>{{1, utf8("删除")}, {2, utf8("重命名")}}));
}
