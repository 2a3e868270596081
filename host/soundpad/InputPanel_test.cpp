/*
 * These tests cover the input panel by itself, the rule for renamed categories, and the dialog
 * window around the panel. The panel tests call submit() or send Return, then compare the returned
 * or stored text and the boxes that the fake prompts recorded instead of showing. The dialog tests
 * look at the window's parts and at the modal result that each way of leaving gives.
 */
#include "soundpad/InputPanel.h"

#include "settings/testing/MessageLoop.h"
#include "soundpad/JuceSoundPadPrompts.h"
#include "soundpad/SingleInputDialog.h"
#include "soundpad/test/FakeSoundPadPrompts.h"
#include "soundpad/test/ModalResult.h"
#include "settings/Utf8.h"

#include <gtest/gtest.h>

using sonaro::utf8;

namespace
{

using sonaro::test::FakeSoundPadPrompts;

// ASSERT_EQ leaves only this helper when the count is wrong, which keeps boxes[0] from being read
// in an empty list; the calling test goes on.
void expectOneInvalidNameBox(const FakeSoundPadPrompts& prompts)
{
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].kind, FakeSoundPadPrompts::Kind::message);
    EXPECT_EQ(prompts.boxes[0].icon, juce::MessageBoxIconType::InfoIcon);
    EXPECT_EQ(prompts.boxes[0].text, utf8("请输入有效的类别名称!"));
}

} // namespace

TEST(InputPanel, PromptWithColonAndEditorPreFilledWhereTheyBelong)
{
    FakeSoundPadPrompts prompts;
    InputPanel panel(utf8("新名称"), utf8("掌声"), prompts);
    // The panel sizes itself in its constructor, so the bounds can be checked without a window or
    // an explicit layout.
    EXPECT_EQ(panel.getBounds(), juce::Rectangle<int>(0, 0, 200, 100));
    EXPECT_EQ(panel.getLabel().getText(), utf8("新名称:"));
    EXPECT_EQ(panel.getLabel().getBounds(), juce::Rectangle<int>(5, 5, 50, 30));
    EXPECT_EQ(panel.getEditor().getText(), utf8("掌声"));
    EXPECT_EQ(panel.getEditor().getBounds(), juce::Rectangle<int>(55, 5, 130, 30));
    EXPECT_EQ(panel.getOkButton().getButtonText(), utf8("确定"));
    EXPECT_EQ(panel.getOkButton().getBounds(), juce::Rectangle<int>(55, 40, 100, 30));
}

TEST(InputPanel, SubmitTakesTheTrimmedTextAndRefusesBlankOnesWithTheBox)
{
    // Only the ends are trimmed and, without an acceptor, no character is forbidden: "a/b:c" comes
    // back unchanged, while spaces or a line break alone shrink to nothing and are refused.
    const struct
    {
        const char* typed;
        const char* taken;
    } cases[] = {{" a ", "a"}, {"a/b:c", "a/b:c"}, {"\xe6\x8e\x8c\xe5\xa3\xb0\t", "掌声"},
                 {"", ""},     {"   ", ""},        {"\r\n", ""}};
    for (const auto& c : cases)
    {
        // A new fake and panel for each case keep the box count and the accepted text from
        // carrying over.
        FakeSoundPadPrompts prompts;
        InputPanel panel("p", {}, prompts);
        panel.getEditor().setText(utf8(c.typed));
        EXPECT_EQ(panel.submit(), utf8(c.taken)) << "typed \"" << c.typed << "\"";
        EXPECT_EQ(panel.getAcceptedText(), utf8(c.taken));
        // An empty expected text marks a refused case, which must show exactly one box; a taken
        // text must show none.
        if (*c.taken == 0)
            expectOneInvalidNameBox(prompts);
        else
            EXPECT_TRUE(prompts.boxes.empty());
    }
}

TEST(InputPanel, AcceptorSeesTheTrimmedTextAndItsRefusalKeepsTheDialog)
{
    FakeSoundPadPrompts prompts;
    juce::StringArray seen;
    // The acceptor compares with "bad", not " bad ". If the panel passed the text on untrimmed,
    // the comparison would not match and the text would be taken.
    InputPanel panel("p", " bad ", prompts,
                     [&seen](const juce::String& text)
                     {
                         seen.add(text);
                         return text != "bad";
                     });
    EXPECT_EQ(panel.submit(), juce::String());
    expectOneInvalidNameBox(prompts);

    // The same panel is used again: a refusal leaves it ready for another try.
    panel.getEditor().setText(" good ");
    EXPECT_EQ(panel.submit(), "good");
    // One entry per submit() shows that the acceptor is asked once each time.
    EXPECT_EQ(seen, juce::StringArray({"bad", "good"}));
}

TEST(InputPanel, ReturnInTheEditorSubmits)
{
    FakeSoundPadPrompts prompts;
    InputPanel panel("p", "old", prompts);
    panel.getEditor().setText("new ");
    panel.getEditor().keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    // TextEditor handles Return through a posted message, so the listener has not run until the
    // queue is emptied; without this the accepted text would still be empty.
    sonaro::test::dispatchPendingMessages();
    EXPECT_EQ(panel.getAcceptedText(), "new");
}

TEST(RenameDialog, TakesANameOnlyWhenItIsAValidFolderOnceReservedCharactersAreReplaced)
{
    // Reserved characters do not lead to a refusal, because they are replaced before the check:
    // "a/b:c" and " ? " pass. Dots alone and control characters survive the replacement and fail.
    // The texts go straight to the rule, without the trimming that InputPanel does first.
    const struct
    {
        const char* typed;
        bool taken;
    } cases[] = {{"x", true},   {"a/b:c", true}, {" ? ", true},    {"\xe6\x8e\x8c", true},
                 {"..", false}, {" . ", false},  {"a\x01", false}, {"\x1b[0m", false}};
    for (const auto& c : cases)
        EXPECT_EQ(sonaro::JuceSoundPadPrompts::acceptsRenamedCategoryName(utf8(c.typed)), c.taken)
            << "typed \"" << c.typed << "\"";
}

TEST(SingleInputDialog, TitledWithOnlyACloseButtonAroundThePanel)
{
    FakeSoundPadPrompts prompts;
    SingleInputDialog dialog(utf8("重命名"), utf8("新名称"), "old", prompts);
    EXPECT_EQ(dialog.getName(), utf8("重命名"));
    EXPECT_NE(dialog.getCloseButton(), nullptr);
    EXPECT_EQ(dialog.getMinimiseButton(), nullptr);
    EXPECT_EQ(dialog.getMaximiseButton(), nullptr);
    EXPECT_EQ(dialog.getContentComponent(), &dialog.getPanel());
    EXPECT_EQ(dialog.getPanel().getLabel().getText(), utf8("新名称:"));
    EXPECT_EQ(dialog.getPanel().getEditor().getText(), "old");
}

TEST(SingleInputDialog, TakenTextEndsTheDialogWithOneTheCloseButtonWithZero)
{
    FakeSoundPadPrompts prompts;
    SingleInputDialog dialog("t", "p", " ", prompts);
    auto& panel = dialog.getPanel();
    // The initial " " trims to nothing and is refused, so submit() never reaches exitModalState.
    // The expected -1 differs from both real results, 1 for a taken text and 0 for the close
    // button.
    EXPECT_EQ(sonaro::test::modalResultAfter(dialog, [&] { panel.submit(); }), -1);
    EXPECT_EQ(sonaro::test::modalResultAfter(dialog,
                                             [&]
                                             {
                                                 panel.getEditor().setText("x");
                                                 panel.submit();
                                             }),
              1);
    EXPECT_EQ(sonaro::test::modalResultAfter(dialog, [&] { dialog.closeButtonPressed(); }), 0);
}
