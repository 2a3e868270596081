/*
 * Drives the key-capture dialog through its own handlers and checks its layout, the code and label
 * recorded for a key, and the result after OK or close. Keys are fed in with keyPressed(), and
 * clicks go through the message queue, so a test has to dispatch pending messages before it reads
 * the result.
 */
#include "soundpad/HotKeyDialog.h"

#include "settings/testing/MessageLoop.h"
#include "soundpad/test/ModalResult.h"
#include "settings/Utf8.h"

#include <gtest/gtest.h>

using sonaro::utf8;

namespace
{

constexpr int altBits = 1, ctrlBits = 2, shiftBits = 4;

// The virtual key sits above the low 16 bits and the modifiers below: code(0x41, ctrlBits) is
// 0x410002, or 4259842.
constexpr int code(int virtualKey, int modifierBits = 0)
{
    return (virtualKey << 16) | modifierBits;
}

} // namespace

TEST(HotKeyDialog, TitledWithOnlyACloseButtonAroundThePanel)
{
    HotKeyDialog dialog;
    EXPECT_EQ(dialog.getName(), utf8("设置快捷键"));
    EXPECT_NE(dialog.getCloseButton(), nullptr);
    EXPECT_EQ(dialog.getMinimiseButton(), nullptr);
    EXPECT_EQ(dialog.getMaximiseButton(), nullptr);
    EXPECT_EQ(dialog.getContentComponent(), &dialog.getPanel());

    auto& panel = dialog.getPanel();
    EXPECT_EQ(panel.getBounds().getWidth(), 150);
    EXPECT_EQ(panel.getBounds().getHeight(), 60);
    EXPECT_EQ(panel.getLabel().getText(), utf8("请按快捷键..."));
    EXPECT_EQ(panel.getLabel().getBounds(), juce::Rectangle<int>(0, 0, 100, 30));
    EXPECT_EQ(panel.getOkButton().getButtonText(), utf8("确定"));
    EXPECT_EQ(panel.getOkButton().getBounds(), juce::Rectangle<int>(0, 30, 100, 30));
    EXPECT_FALSE(panel.getOkButton().getWantsKeyboardFocus());
}

TEST(HotKeyDialog, EachKeyPressShowsItsTextAndReplacesTheCapturedCode)
{
    const juce::ModifierKeys none;
    // A null label means only that the prompt must have gone. Labels are compared exactly,
    // including the spelling "ALt". The comma and "<" cases expect the same virtual key, 0xBC, and
    // differ only in the shift bit.
    const struct
    {
        juce::KeyPress key;
        const char* label;
        int code;
    } cases[] = {
        {juce::KeyPress('A', juce::ModifierKeys::ctrlModifier, 0), "Ctrl+A", code(0x41, ctrlBits)},
        {juce::KeyPress('B', juce::ModifierKeys::shiftModifier | juce::ModifierKeys::altModifier,
                        0),
         "Shift+ALt+B", code(0x42, altBits | shiftBits)},
        {juce::KeyPress('7', none, 0), "7", code(0x37)},
        {juce::KeyPress(juce::KeyPress::numberPad1, none, 0),
         "\xe5\xb0\x8f\xe9\x94\xae\xe7\x9b\x98"
         "1",
         code(0x61)},
        {juce::KeyPress(juce::KeyPress::numberPad0, juce::ModifierKeys::ctrlModifier, 0),
         "Ctrl+\xe5\xb0\x8f\xe9\x94\xae\xe7\x9b\x98"
         "0",
         code(0x60, ctrlBits)},
        {juce::KeyPress(juce::KeyPress::F5Key, none, 0), nullptr, code(0x74)},
        {juce::KeyPress(juce::KeyPress::returnKey, none, 0), nullptr, code(0x0D)},
        {juce::KeyPress(',', none, 0), nullptr, code(0xBC)},
        {juce::KeyPress('<', juce::ModifierKeys::shiftModifier, 0), nullptr, code(0xBC, shiftBits)},
    };

    // One dialog serves all the cases, so each code must fully replace the one before it.
    HotKeyDialog dialog;
    for (const auto& c : cases)
    {
        EXPECT_TRUE(dialog.keyPressed(c.key));
        EXPECT_EQ(dialog.getPanel().getCapturedCode(), c.code) << c.key.getTextDescription();
        if (c.label != nullptr)
            EXPECT_EQ(dialog.getPanel().getLabel().getText(), utf8(c.label));
        else
            EXPECT_NE(dialog.getPanel().getLabel().getText(), utf8("请按快捷键..."));
    }
}

TEST(HotKeyDialog, OkEndsWithTheLastCapturedCode)
{
    HotKeyDialog dialog;
    dialog.keyPressed(juce::KeyPress('A', 0, 0));
    dialog.keyPressed(juce::KeyPress('Z', juce::ModifierKeys::ctrlModifier, 0));
    // Capturing a key leaves the result alone; it changes only when okCommand is handled.
    EXPECT_EQ(dialog.getResult(), 0);
    // The click arrives as a message and its handler posts okCommand as another, so both must be
    // dispatched before the result is set.
    dialog.getPanel().getOkButton().triggerClick();
    sonaro::test::dispatchPendingMessages();
    EXPECT_EQ(dialog.getResult(), code(0x5A, ctrlBits));
}

TEST(HotKeyDialog, OkBeforeAnyKeyEndsWithNoCode)
{
    HotKeyDialog dialog;
    dialog.getPanel().getOkButton().triggerClick();
    sonaro::test::dispatchPendingMessages();
    EXPECT_EQ(dialog.getResult(), 0);
}

TEST(HotKeyDialog, ModalLoopEndsWithTheCodeOnOkAndWithZeroOnClose)
{
    HotKeyDialog dialog;
    dialog.keyPressed(juce::KeyPress('Q', juce::ModifierKeys::altModifier, 0));
    EXPECT_EQ(sonaro::test::modalResultAfter(dialog, [&]
                                             { dialog.getPanel().getOkButton().triggerClick(); }),
              code(0x51, altBits));
    // The panel still holds the code for Alt+Q from the first run, so 0 here shows that closing
    // ignores the captured key.
    EXPECT_EQ(sonaro::test::modalResultAfter(dialog, [&] { dialog.closeButtonPressed(); }), 0);
    EXPECT_EQ(dialog.getResult(), 0);
}
