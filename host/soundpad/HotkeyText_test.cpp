/*
 * Checks the hotkey codes and texts against tables of expected values. One group feeds finished
 * codes to hotkeyLabel(); another builds JUCE key presses and compares what capturedKeyCode() and
 * capturedKeyText() make of them. The last test joins the two directions by labelling a code that
 * was just captured. withNumberPadKey() is not called, since it needs a display and a key that is
 * really held down.
 */
#include "soundpad/HotkeyText.h"
#include "settings/Utf8.h"

#include <gtest/gtest.h>

namespace sonaro
{
namespace
{

// Written out again here, because the constants in HotkeyText.cpp are local to it. A bit changed
// there makes these tests fail instead of changing the expected values with it.
constexpr int alt = 1;
constexpr int ctrl = 2;
constexpr int shift = 4;

TEST(HotkeyText, NumberPadCodesAreTheVirtualKeyShiftedBySixteen)
{
    // 0x61 is 97, and 97 * 65536 = 6356992, the decimal form in which the code stands in
    // hotkey.xml.
    EXPECT_EQ(numberPadCode(1), 6356992);
    EXPECT_EQ(numberPadCode(9), 0x69 << 16);
    EXPECT_EQ(numberPadCode(0), 0x60 << 16);
}

TEST(HotkeyText, LabelNamesModifiersInOrderThenTheKey)
{
    struct Case
    {
        int code;
        const char* label;
    };
    // Covers each way to a name: no hotkey, the pad digits, the F keys (0x7B is 0x70 + 11, so
    // F12), the table of named keys, plain characters, and last a code with no name, which is
    // shown in hexadecimal without a leading zero. The case with three modifiers fixes their
    // order.
    const Case cases[] = {
        {0, "快捷键:无"},
        {0x610000, "快捷键:小键盘1"},
        {0x690000, "快捷键:小键盘9"},
        {(0x41 << 16) | ctrl, "快捷键:Ctrl+A"},
        {(0x5A << 16) | alt | ctrl | shift, "快捷键:Alt+Ctrl+Shift+Z"},
        {(0x31 << 16) | shift, "快捷键:Shift+1"},
        {(0x64 << 16) | alt, "快捷键:Alt+小键盘4"},
        // Keys whose code is no readable character get a name.
        {0x600000, "快捷键:小键盘0"},
        {0x700000, "快捷键:F1"},
        {0x7B0000 | ctrl, "快捷键:Ctrl+F12"},
        {0x250000, "快捷键:Left"},
        {0x210000, "快捷键:PageUp"},
        {0x200000, "快捷键:Space"},
        {0x2E0000, "快捷键:Delete"},
        {0x6B0000, "快捷键:小键盘+"},
        {0xBA0000, "快捷键:;"},
        {0xDE0000, "快捷键:'"},
        {0x0D0000, "快捷键:Enter"},
        {0x070000, "快捷键:0x7"},
    };
    // Prints the failing code in hexadecimal, where the upper half is the virtual-key code.
    for (const auto& c : cases)
        EXPECT_EQ(hotkeyLabel(c.code), utf8(c.label)) << std::hex << c.code;
}

TEST(HotkeyText, CapturedCodesEqualTheHooksVirtualKeyCodes)
{
    using KP = juce::KeyPress;
    const juce::ModifierKeys none;
    struct Case
    {
        int juceKey;
        int modifiers;
        int code;
    };
    // Letters in either case must give the upper-case code, and shifted characters the code of
    // their key: '!' gives 0x31. The Shift bit comes only from the modifiers, so '<' without a
    // modifier gives plain 0xBC << 16, while ':' with Shift also has bit 2 set.
    const Case cases[] = {
        {'a', juce::ModifierKeys::ctrlModifier, (0x41 << 16) | ctrl},
        {'A', juce::ModifierKeys::shiftModifier, (0x41 << 16) | shift},
        {'z', juce::ModifierKeys::altModifier | juce::ModifierKeys::ctrlModifier,
         (0x5A << 16) | alt | ctrl},
        {'7', 0, 0x37 << 16},
        {'!', juce::ModifierKeys::shiftModifier, (0x31 << 16) | shift},
        {')', juce::ModifierKeys::shiftModifier, (0x30 << 16) | shift},
        {KP::numberPad0, 0, 0x60 << 16},
        {KP::numberPad1, 0, 0x61 << 16},
        {KP::numberPad9, juce::ModifierKeys::ctrlModifier, (0x69 << 16) | ctrl},
        {KP::numberPadAdd, 0, 0x6B << 16},
        {KP::numberPadDivide, 0, 0x6F << 16},
        {KP::F1Key, 0, 0x70 << 16},
        {KP::F12Key, 0, 0x7B << 16},
        {KP::leftKey, 0, 0x25 << 16},
        {KP::upKey, 0, 0x26 << 16},
        {KP::rightKey, 0, 0x27 << 16},
        {KP::downKey, 0, 0x28 << 16},
        {KP::homeKey, 0, 0x24 << 16},
        {KP::endKey, 0, 0x23 << 16},
        {KP::pageUpKey, 0, 0x21 << 16},
        {KP::pageDownKey, 0, 0x22 << 16},
        {KP::insertKey, 0, 0x2D << 16},
        {KP::deleteKey, 0, 0x2E << 16},
        {KP::backspaceKey, 0, 0x08 << 16},
        {KP::tabKey, 0, 0x09 << 16},
        {KP::returnKey, 0, 0x0D << 16},
        {KP::escapeKey, 0, 0x1B << 16},
        {KP::spaceKey, 0, 0x20 << 16},
        {';', 0, 0xBA << 16},
        {':', juce::ModifierKeys::shiftModifier, (0xBA << 16) | shift},
        {'=', 0, 0xBB << 16},
        {'+', juce::ModifierKeys::shiftModifier, (0xBB << 16) | shift},
        {',', 0, 0xBC << 16},
        {'<', 0, 0xBC << 16},
        {'-', 0, 0xBD << 16},
        {'_', 0, 0xBD << 16},
        {'.', 0, 0xBE << 16},
        {'>', 0, 0xBE << 16},
        {'/', 0, 0xBF << 16},
        {'?', 0, 0xBF << 16},
        {'`', 0, 0xC0 << 16},
        {'~', 0, 0xC0 << 16},
        {'[', 0, 0xDB << 16},
        {'{', 0, 0xDB << 16},
        {'\\', 0, 0xDC << 16},
        {'|', 0, 0xDC << 16},
        {']', 0, 0xDD << 16},
        {'}', 0, 0xDD << 16},
        {'\'', 0, 0xDE << 16},
        {'"', 0, 0xDE << 16},
        // No key of the hook: nothing captured.
        {0x4E2D, 0, 0},
        {KP::playKey, 0, 0},
    };
    for (const auto& c : cases)
    {
        // The text character is 0, so the code can come only from the key code and the modifiers.
        const KP key(c.juceKey, juce::ModifierKeys(c.modifiers), 0);
        EXPECT_EQ(capturedKeyCode(key), c.code) << std::hex << c.juceKey;
    }
    // The same with a text character present, as in a real press; it must not change the code.
    EXPECT_EQ(capturedKeyCode(KP('q', none, 'q')), 0x51 << 16);
}

TEST(HotkeyText, CaptureLabelPutsCtrlShiftAltFirstAndNamesTheKey)
{
    using KP = juce::KeyPress;
    using M = juce::ModifierKeys;
    struct Case
    {
        int juceKey;
        int modifiers;
        const char* text;
    };
    // The capture label has its own modifier order, Ctrl, Shift, Alt, and its own spelling "ALt+".
    // The key is named by its unshifted character, so '!' with Shift reads "Shift+1".
    const Case cases[] = {
        {'a', M::ctrlModifier | M::shiftModifier | M::altModifier, "Ctrl+Shift+ALt+A"},
        {'x', M::altModifier, "ALt+X"},
        {KP::numberPad3, 0, "小键盘3"},
        {KP::numberPad0, M::ctrlModifier, "Ctrl+小键盘0"},
        {KP::F5Key, M::shiftModifier, "Shift+F5"},
        {KP::spaceKey, 0, "Space"},
        {'!', M::shiftModifier, "Shift+1"},
        {';', 0, ";"},
    };
    // With a text character of 0 there is nothing to fall back on, so each name has to come from
    // the virtual-key code.
    for (const auto& c : cases)
        EXPECT_EQ(capturedKeyText(KP(c.juceKey, M(c.modifiers), 0)), utf8(c.text)) << c.text;
}

// Follows one press the whole way: 'k' with Ctrl is captured as 0x4B << 16 | 2, and the label made
// from that code reads "Ctrl+K". A single modifier avoids the different orders of the two texts.
TEST(HotkeyText, CapturedCodeAndSoundKeyLabelAgree)
{
    using KP = juce::KeyPress;
    const KP key('k', juce::ModifierKeys(juce::ModifierKeys::ctrlModifier), 0);
    EXPECT_EQ(hotkeyLabel(capturedKeyCode(key)), utf8("快捷键:Ctrl+K"));
}

} // namespace
} // namespace sonaro
