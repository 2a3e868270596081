/*
 * Runs effect_list against a real library folder in the temporary directory, with scripted prompts
 * and a recorder in place of the listener above. Clicks are imitated by selecting a row, posting
 * the my_message that the list models would post, and running the message loop. Results are
 * checked in the lists, on disk, in the prompts' records and in set.ini.
 */
#include "settings/Utf8.h"
#include "rack/effect_list.h"
#include "rack/my_message.h"
#include "rack/testing/FakeRackPrompts.h"
#include "settings/IniKeys.h"
#include "settings/MyMessage.h"
#include "settings/testing/MessageLoop.h"

#include <gtest/gtest.h>

using sonaro::utf8;

namespace
{
/** Keeps the messages posted to it. */
struct EffectListRecorder : juce::MessageListener
{
    // Keeps the code and first text of each MyMessage and drops other kinds.
    void handleMessage(const juce::Message& m) override
    {
        if (auto* my = dynamic_cast<const MyMessage*>(&m))
            received.push_back({my->code, my->text1});
    }
    std::vector<std::pair<int, juce::String>> received;
};

class EffectListTest : public testing::Test
{
protected:
    EffectListTest()
    {
        effects.getChildFile(utf8("人声")).createDirectory();
        juce::Thread::sleep(20); // creation times differ
        effects.getChildFile(utf8("混响")).createDirectory();
        // Made before the other effect, with a pause between, so it should be row 0.
        effects.getChildFile(utf8("混响/大厅.efx")).create();
        juce::Thread::sleep(20);
        effects.getChildFile(utf8("混响/小屋.efx")).create();
        // Has another file ending, so it must not be counted among the effects.
        effects.getChildFile(utf8("混响/readme.txt")).create();
        list = std::make_unique<sonaro::effect_list>(sonaro::EffectLibrary(effects),
                                                     sonaro::SettingsFile(folder.getChildFile("set.ini").getFullPathName()),
                                                     prompts, up);
        list->setSize(400, 300);
    }
    ~EffectListTest() override
    {
        // The list goes first because it holds references to prompts and up, which are destroyed
        // after this body.
        list.reset();
        folder.deleteRecursively();
    }

    void clickCategory(int row)
    {
        // selectRow() alone does not refill the right list; that takes the message, and the
        // message takes a run of the loop.
        list->categoryList.selectRow(row);
        list->postMessage(new sonaro::my_message("change category"));
        sonaro::test::dispatchPendingMessages();
    }

    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getNonexistentChildFile("sonaro-effect-list-" + juce::Uuid().toString(), "");
    // Uses folder, so it must be declared after it.
    juce::File effects = folder.getChildFile("effect");
    sonaro::testing::FakeRackPrompts prompts;
    EffectListRecorder up;
    std::unique_ptr<sonaro::effect_list> list;
};
} // namespace


TEST_F(EffectListTest, ListsCategoriesAndEffectsOldestFirst)
{
    EXPECT_EQ(list->categoryList.getModel()->getNumRows(), 2);
    EXPECT_EQ(list->effectList.getModel()->getNumRows(), 0); // empty until a category is clicked
    clickCategory(1);
    ASSERT_EQ(list->effectList.getModel()->getNumRows(), 2);
    // Row 1 is the newer effect, listed without its file ending.
    list->effectList.selectRow(1);
    EXPECT_EQ(list->selectedEffect(), utf8("小屋"));
}

TEST_F(EffectListTest, ChoosingAnEffectPostsMessage3AndWritesTheLastChoice)
{
    clickCategory(1);
    list->effectList.selectRow(0);
    list->postMessage(new sonaro::my_message("load new effect"));
    sonaro::test::dispatchPendingMessages();
    ASSERT_EQ(up.received.size(), 1u);
    EXPECT_EQ(up.received[0].first, 3);
    // The text is category, slash, effect, without the file ending.
    EXPECT_EQ(up.received[0].second, utf8("混响/大厅"));
    // A separate object on the same path reads the values back.
    const sonaro::SettingsFile ini(folder.getChildFile("set.ini").getFullPathName());
    EXPECT_EQ(ini.getString(sonaro::IniKeys::lastdir), utf8("混响"));
    EXPECT_EQ(ini.getString(sonaro::IniKeys::lasteffect), utf8("大厅"));
}

TEST_F(EffectListTest, AddsATrimmedCategory)
{
    // The spaces around the name must not end up in the folder's name.
    prompts.categoryName = utf8("  变声  ");
    list->addCategory();
    EXPECT_TRUE(effects.getChildFile(utf8("变声")).isDirectory());
    EXPECT_EQ(list->categoryList.getModel()->getNumRows(), 3);
    // Joined to the library folder, this name would point at a sibling of "effect", so no such
    // folder may appear.
    prompts.categoryName = "../outside";
    list->addCategory();
    EXPECT_FALSE(folder.getChildFile("outside").exists());
}

TEST_F(EffectListTest, DeletingACategoryRemovesItsEffectsAndEmptiesTheList)
{
    // Nothing is selected yet, so this asks no question and only shows the hint.
    list->deleteCategory();
    EXPECT_EQ(prompts.messages, juce::StringArray(utf8("请选择一个类别先!")));
    clickCategory(1);
    // Drops that hint, so the last check sees the closing message alone.
    prompts.messages.clear();
    list->deleteCategory();
    EXPECT_EQ(prompts.questions, juce::StringArray(utf8("确定要删除这个类别吗,类别中的所有音效都将被删除!")));
    EXPECT_FALSE(effects.getChildFile(utf8("混响")).exists());
    EXPECT_EQ(list->effectList.getModel()->getNumRows(), 0);
    EXPECT_EQ(list->categoryList.getModel()->getNumRows(), 1);
    EXPECT_EQ(prompts.messages, juce::StringArray(utf8("完成删除工作!")));
}

TEST_F(EffectListTest, DeletesTheChosenEffectOnlyAfterOk)
{
    list->deleteEffect();
    EXPECT_EQ(prompts.messages, juce::StringArray(utf8("请选择一个音效,再删除!")));
    clickCategory(1);
    list->effectList.selectRow(0);
    prompts.okAnswer = false;
    // A refusal returns before the library is touched, so the file must remain.
    list->deleteEffect();
    EXPECT_TRUE(effects.getChildFile(utf8("混响/大厅.efx")).exists());
    list->effectList.selectRow(0);
    prompts.okAnswer = true;
    list->deleteEffect();
    EXPECT_FALSE(effects.getChildFile(utf8("混响/大厅.efx")).exists());
    // Two effects less the confirmed one.
    EXPECT_EQ(list->effectList.getModel()->getNumRows(), 1);
}
