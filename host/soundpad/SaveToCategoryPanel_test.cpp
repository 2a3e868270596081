/*
 * Tests the category panel on its own, then inside its dialog. The panel tests call submit() with
 * no window around it and look at the stored category and the recorded prompts. The dialog tests
 * look at the modal result that importing, Escape, the close button and an empty list give.
 */
#include "soundpad/SaveToCategoryPanel.h"

#include "soundpad/SaveToCategoryDialog.h"
#include "soundpad/test/FakeSoundPadPrompts.h"
#include "soundpad/test/ModalResult.h"
#include "settings/Utf8.h"

#include <gtest/gtest.h>

using sonaro::utf8;

namespace
{

using sonaro::test::FakeSoundPadPrompts;

} // namespace

TEST(SaveToCategoryPanel, ComboListsTheCategoriesInOrderWithTheFirstSelected)
{
    FakeSoundPadPrompts prompts;
    // The names are out of alphabetical order, so a combo box that sorted them would fail here.
    SaveToCategoryPanel panel({utf8("掌声"), "b", "a"}, prompts);
    auto& combo = panel.getComboBox();
    ASSERT_EQ(combo.getNumItems(), 3);
    EXPECT_EQ(combo.getItemText(0), utf8("掌声"));
    EXPECT_EQ(combo.getItemText(1), "b");
    EXPECT_EQ(combo.getItemText(2), "a");
    EXPECT_EQ(combo.getText(), utf8("掌声"));
}

TEST(SaveToCategoryPanel, LabelComboAndButtonWhereTheyBelong)
{
    FakeSoundPadPrompts prompts;
    SaveToCategoryPanel panel({"a"}, prompts);
    // The constructor's setSize() triggers resized(), so the children have their bounds without
    // the panel being shown.
    EXPECT_EQ(panel.getBounds(), juce::Rectangle<int>(0, 0, 200, 75));
    EXPECT_EQ(panel.getLabel().getText(), utf8("类别:"));
    EXPECT_EQ(panel.getLabel().getBounds(), juce::Rectangle<int>(5, 5, 50, 30));
    EXPECT_EQ(panel.getComboBox().getBounds(), juce::Rectangle<int>(55, 5, 120, 30));
    EXPECT_EQ(panel.getImportButton().getButtonText(), utf8("确定导入"));
    EXPECT_EQ(panel.getImportButton().getBounds(), juce::Rectangle<int>(5, 40, 170, 30));
}

TEST(SaveToCategoryPanel, SubmitTakesTheSelectedCategory)
{
    FakeSoundPadPrompts prompts;
    SaveToCategoryPanel panel({"a", "b", "c"}, prompts);
    // The index counts from 0 while item ids start at 1, so index 1 is "b" with id 2.
    panel.getComboBox().setSelectedItemIndex(1);
    EXPECT_EQ(panel.submit(), "b");
    EXPECT_EQ(panel.getChosenCategory(), "b");
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST(SaveToCategoryPanel, SubmitWithoutCategoriesShowsTheOkCancelBoxAndTakesNothing)
{
    // Both answers must give the same outcome, since submit() ignores which button closed the box.
    for (const bool okClicked : {true, false})
    {
        FakeSoundPadPrompts prompts;
        prompts.okCancelAnswer = okClicked;
        SaveToCategoryPanel panel({}, prompts);
        EXPECT_EQ(panel.getComboBox().getNumItems(), 0);
        EXPECT_EQ(panel.submit(), juce::String());
        EXPECT_EQ(panel.getChosenCategory(), juce::String());
        ASSERT_EQ(prompts.boxes.size(), 1u);
        EXPECT_EQ(prompts.boxes[0].kind, FakeSoundPadPrompts::Kind::okCancel);
        EXPECT_EQ(prompts.boxes[0].icon, juce::MessageBoxIconType::InfoIcon);
        EXPECT_EQ(prompts.boxes[0].text, utf8("还没有创建类别, 请到列表界面,创建类别,然后再保存!"));
    }
}

TEST(SaveToCategoryDialog, TitledAroundThePanel)
{
    FakeSoundPadPrompts prompts;
    SaveToCategoryDialog dialog({"a"}, prompts);
    EXPECT_EQ(dialog.getName(), utf8("导入到分类"));
    EXPECT_NE(dialog.getCloseButton(), nullptr);
    EXPECT_EQ(dialog.getContentComponent(), &dialog.getPanel());
}

TEST(SaveToCategoryDialog, ImportEndsWith1234AnythingElseWithZero)
{
    FakeSoundPadPrompts prompts;
    SaveToCategoryDialog dialog({"a", "b"}, prompts);
    auto& panel = dialog.getPanel();
    // The literal pins the value of importResult, so a change to the constant shows up here.
    EXPECT_EQ(
        sonaro::test::modalResultAfter(dialog, [&] { panel.getImportButton().triggerClick(); }),
        1234);
    // Nothing was selected by hand, so the preselected first category is taken.
    EXPECT_EQ(panel.getChosenCategory(), "a");
    EXPECT_EQ(sonaro::test::modalResultAfter(dialog,
                                             [&] {
                                                 // The call through Component is virtual and still
                                                 // reaches the dialog's key handling, which leads to
                                                 // escapeKeyPressed().
                                                 static_cast<juce::Component&>(dialog).keyPressed(
                                                     juce::KeyPress(juce::KeyPress::escapeKey));
                                             }),
              0);
    EXPECT_EQ(sonaro::test::modalResultAfter(dialog, [&] { dialog.closeButtonPressed(); }), 0);

    // With no category submit() ends the loop itself with 0, after its box.
    SaveToCategoryDialog empty({}, prompts);
    EXPECT_EQ(sonaro::test::modalResultAfter(empty, [&] { empty.getPanel().submit(); }), 0);
}
