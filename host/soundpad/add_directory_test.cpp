/*
 * Tests the add-category dialog from the inside out: the rule for names, the panel that applies it
 * on submit, and the window that ends with a result. One table of typed texts serves both the rule
 * and the refusals of the panel. Fake prompts record the boxes, and the window is driven without
 * being put on the desktop by its own run function, so no user is needed.
 */
#include "soundpad/add_directory.h"

#include "settings/testing/MessageLoop.h"
#include "soundpad/add_directory_window.h"
#include "soundpad/test/FakeSoundPadPrompts.h"
#include "soundpad/test/ModalResult.h"
#include "settings/Utf8.h"

#include <gtest/gtest.h>

using sonaro::utf8;

namespace
{

using sonaro::test::FakeSoundPadPrompts;

// One typed text and the name expected from it, both as UTF-8 bytes. In the table the literal with
// \x01 is split before "b", because "b" is a hex digit and would be read as part of the escape.
struct NameCase
{
    const char* typed;
    const char* accepted; // empty: refused
};

// Refused: blank, a path separator, dots only, control characters, and the characters a
// Windows file name cannot hold.
const NameCase nameCases[] = {
    {"", ""},
    {"  ", ""},
    {"\t\r\n", ""},
    {" a ", "a"},
    {"\xe6\x8e\x8c\xe5\xa3\xb0", "\xe6\x8e\x8c\xe5\xa3\xb0"}, // 掌声
    {"  \xe9\xbc\x93 \xe6\x8e\x8c ", "\xe9\xbc\x93 \xe6\x8e\x8c"},
    {"a.b", "a.b"},
    {"a/b", ""},
    {"a\\b", ""},
    {".", ""},
    {"..", ""},
    {" ... ", ""},
    {"a\x01"
     "b",
     ""},
    {"a\x7f", ""},
    {"a:b", ""},
    {"a|b", ""},
    {"a?", ""},
    {"*", ""},
    {"\"a\"", ""},
    {"<a>", ""},
};

const juce::MessageBoxIconType info = juce::MessageBoxIconType::InfoIcon;

} // namespace

TEST(AddDirectory, AcceptsTheTrimmedNameOnlyWhenItCanBeACategoryFolder)
{
    // A refused text gives an empty string, which is also what the table holds for it, so one
    // comparison covers both outcomes.
    for (const auto& c : nameCases)
        EXPECT_EQ(add_directory::acceptedName(utf8(c.typed)), utf8(c.accepted))
            << "typed \"" << c.typed << "\"";
}

TEST(AddDirectory, SubmitTakesAnAcceptedNameWithoutABox)
{
    FakeSoundPadPrompts prompts;
    add_directory panel(prompts);
    panel.getEditor().setText(utf8("  \xe6\x8e\x8c\xe5\xa3\xb0 "));
    // submit() returns the accepted name and the panel keeps it too; both must be the trimmed
    // text.
    EXPECT_EQ(panel.submit(), utf8("掌声"));
    EXPECT_EQ(panel.getAcceptedName(), utf8("掌声"));
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST(AddDirectory, SubmitRefusesEveryInvalidNameWithTheInformationBoxAndTakesNothing)
{
    for (const auto& c : nameCases)
    {
        // An expected name that does not start with the terminating zero is not empty, so the case
        // is an accepted one and is skipped here.
        if (*c.accepted != 0)
            continue;
        // New prompts and a new panel for each case keep the box count at one and the accepted
        // name empty at the start.
        FakeSoundPadPrompts prompts;
        add_directory panel(prompts);
        panel.getEditor().setText(utf8(c.typed));
        EXPECT_EQ(panel.submit(), juce::String()) << "typed \"" << c.typed << "\"";
        EXPECT_EQ(panel.getAcceptedName(), juce::String());
        // Ends the test when there is no box, since the lines below read the first entry.
        ASSERT_EQ(prompts.boxes.size(), 1u);
        EXPECT_EQ(prompts.boxes[0].kind, FakeSoundPadPrompts::Kind::message);
        EXPECT_EQ(prompts.boxes[0].icon, info);
        EXPECT_EQ(prompts.boxes[0].text, utf8("请输入有效的类别名称!"));
    }
}

TEST(AddDirectory, ReturnInTheEditorAndTheOkButtonSubmit)
{
    FakeSoundPadPrompts prompts;
    add_directory panel(prompts);
    panel.getEditor().setText("first");
    // The key is handed straight to the editor, so the test needs no keyboard focus.
    panel.getEditor().keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    sonaro::test::dispatchPendingMessages();
    EXPECT_EQ(panel.getAcceptedName(), "first");

    panel.getEditor().setText(" second ");
    panel.getOkButton().triggerClick();
    // The click is only posted by triggerClick and takes effect here.
    sonaro::test::dispatchPendingMessages();
    EXPECT_EQ(panel.getAcceptedName(), "second");

    // A blank text is refused with a box, and the name accepted before stays. The two accepted
    // names showed none, so the count at the end is one.
    panel.getEditor().setText(" ");
    panel.getOkButton().triggerClick();
    sonaro::test::dispatchPendingMessages();
    EXPECT_EQ(panel.getAcceptedName(), "second");
    EXPECT_EQ(prompts.boxes.size(), 1u);
}

TEST(AddDirectory, LabelEditorAndButtonWhereTheyBelong)
{
    FakeSoundPadPrompts prompts;
    add_directory panel(prompts);
    EXPECT_EQ(panel.getBounds(), juce::Rectangle<int>(0, 0, 200, 100));
    // The constructor passes the label text without a colon; the panel shows it with one.
    EXPECT_EQ(panel.getLabel().getText(), utf8("类别:"));
    EXPECT_EQ(panel.getLabel().getBounds(), juce::Rectangle<int>(5, 5, 50, 30));
    // The editor starts where the label ends (5 + 50 = 55), and the button lies 5 below them (5 +
    // 30 + 5 = 40).
    EXPECT_EQ(panel.getEditor().getBounds(), juce::Rectangle<int>(55, 5, 130, 30));
    EXPECT_EQ(panel.getEditor().getText(), juce::String());
    EXPECT_EQ(panel.getOkButton().getButtonText(), utf8("确定"));
    EXPECT_EQ(panel.getOkButton().getBounds(), juce::Rectangle<int>(55, 40, 100, 30));
}

TEST(AddDirectoryWindow, TitledWithOnlyACloseButtonAroundThePanel)
{
    // Declared before the window because the prompts must outlive it.
    FakeSoundPadPrompts prompts;
    add_directory_window window(prompts);
    EXPECT_EQ(window.getName(), utf8("添加分类"));
    EXPECT_NE(window.getCloseButton(), nullptr);
    EXPECT_EQ(window.getMinimiseButton(), nullptr);
    EXPECT_EQ(window.getMaximiseButton(), nullptr);
    EXPECT_EQ(window.getContentComponent(), &window.getPanel());
    // Building the window must not show it; that is left to runAt().
    EXPECT_FALSE(window.isOnDesktop());
}

TEST(AddDirectoryWindow, AnAcceptedNameEndsTheDialogWithOneARefusedOneKeepsIt)
{
    FakeSoundPadPrompts prompts;
    add_directory_window window(prompts);
    auto& panel = window.getPanel();
    // The refused ".." must leave the dialog open, for which -1 is expected here. The same window
    // is then used again, so a refusal must not prevent a later success.
    EXPECT_EQ(sonaro::test::modalResultAfter(window,
                                             [&]
                                             {
                                                 panel.getEditor().setText("..");
                                                 panel.submit();
                                             }),
              -1);
    EXPECT_EQ(sonaro::test::modalResultAfter(window,
                                             [&]
                                             {
                                                 panel.getEditor().setText("a");
                                                 panel.submit();
                                             }),
              1);
    EXPECT_EQ(panel.getAcceptedName(), "a");
}

TEST(AddDirectoryWindow, TheCloseButtonEndsTheDialogWithZero)
{
    FakeSoundPadPrompts prompts;
    add_directory_window window(prompts);
    // Closing gives 0 and an accepted name gives 1, so the two endings can be told apart.
    EXPECT_EQ(sonaro::test::modalResultAfter(window, [&] { window.closeButtonPressed(); }), 0);
}
