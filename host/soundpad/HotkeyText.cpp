/*
 * Turns key presses into hotkey codes, and codes into the texts shown to the user. On capture,
 * withNumberPadKey() may first swap a typed character for its numeric-pad key; capturedKeyCode()
 * and capturedKeyText() then both get the virtual-key code from virtualKeyOfJuceKey(), where 0
 * means no such key. hotkeyLabel() takes a finished code apart again. Both texts name the key
 * through virtualKeyName(), so a key reads the same while it is captured and afterwards. The
 * functions keep no state between calls apart from constant tables.
 */
#include "soundpad/HotkeyText.h"

#include <array>
#include <cstdint>

namespace sonaro
{
namespace
{

// These bits are part of the codes written to hotkey.xml, so changing one changes what saved
// bindings mean.
constexpr int altBit = 1;
constexpr int ctrlBit = 2;
constexpr int shiftBit = 4;

// The pad digits (0x60 to 0x69) and F1 to F24 (0x70 to 0x87) are unbroken runs, so their names and
// codes are computed from the distance to the first key.
constexpr int vkNumpad0 = 0x60;
constexpr int vkF1 = 0x70;
constexpr int vkF24 = 0x87;

struct NamedKey
{
    int virtualKey;
    // UTF-8, partly Chinese, so it has to be read with String::fromUTF8().
    const char* name;
};

/** Keys whose virtual-key code is no printable character, or the wrong one
    (VK_PRIOR is '!', VK_F1 is 'p', VK_OEM_1 is 'º'). */
constexpr std::array<NamedKey, 32> namedKeys{{
    {0x08, "Backspace"}, {0x09, "Tab"},         {0x0D, "Enter"},    {0x1B, "Esc"},
    {0x20, "Space"},     {0x21, "PageUp"},      {0x22, "PageDown"}, {0x23, "End"},
    {0x24, "Home"},      {0x25, "Left"},        {0x26, "Up"},       {0x27, "Right"},
    {0x28, "Down"},      {0x2D, "Insert"},      {0x2E, "Delete"},   {0x6A, "小键盘*"},
    {0x6B, "小键盘+"},   {0x6C, "小键盘Enter"}, {0x6D, "小键盘-"},  {0x6E, "小键盘."},
    {0x6F, "小键盘/"},   {0xBA, ";"},           {0xBB, "="},        {0xBC, ","},
    {0xBD, "-"},         {0xBE, "."},           {0xBF, "/"},        {0xC0, "`"},
    {0xDB, "["},         {0xDC, "\\"},          {0xDD, "]"},        {0xDE, "'"},
}};

/** Punctuation keys as JUCE reports them (the character typed, shifted or
    not, on a US layout) and the OEM virtual-key code of the key. */
struct PunctuationKey
{
    char plain;
    char shifted;
    int virtualKey;
};

constexpr std::array<PunctuationKey, 11> punctuationKeys{{
    {';', ':', 0xBA},
    {'=', '+', 0xBB},
    {',', '<', 0xBC},
    {'-', '_', 0xBD},
    {'.', '>', 0xBE},
    {'/', '?', 0xBF},
    {'`', '~', 0xC0},
    {'[', '{', 0xDB},
    {'\\', '|', 0xDC},
    {']', '}', 0xDD},
    {'\'', '"', 0xDE},
}};

/** The digit keys' shifted characters on a US layout, from 0 to 9. */
constexpr const char* shiftedDigits = ")!@#$%^&*(";

// Maps a typed character to the key that types it: 'a' and 'A' both give 0x41, and ':' gives 0xBA
// like ';'. The character's shift state is dropped here; callers take Shift from the modifiers.
int virtualKeyOfCharacter(int c)
{
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 'A';
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return c;
    // The position in the string is the digit: '!' stands at 1 and gives '1' (0x31), '(' at 9
    // gives '9'.
    for (int digit = 0; digit < 10; ++digit)
        if (c == shiftedDigits[digit])
            return '0' + digit;
    for (const auto& key : punctuationKeys)
        if (c == key.plain || c == key.shifted)
            return key.virtualKey;
    return 0;
}

// The order Alt, Ctrl, Shift differs from the one in capturedKeyText(), which therefore builds its
// own prefix.
juce::String modifierText(int keyCode)
{
    juce::String text;
    if ((keyCode & altBit) != 0)
        text << "Alt+";
    if ((keyCode & ctrlBit) != 0)
        text << "Ctrl+";
    if ((keyCode & shiftBit) != 0)
        text << "Shift+";
    return text;
}

} // namespace

// The order of the checks matters. Many codes of named keys are also printable characters, such as
// 0x25 (Left, '%') and 0x70 (F1, 'p'), so the character is used only after the ranges and the
// table have found nothing.
juce::String virtualKeyName(int virtualKey)
{
    if (virtualKey >= vkNumpad0 && virtualKey <= vkNumpad0 + 9)
        return juce::String::fromUTF8("小键盘") + juce::String(virtualKey - vkNumpad0);
    if (virtualKey >= vkF1 && virtualKey <= vkF24)
        return "F" + juce::String(virtualKey - vkF1 + 1);
    for (const auto& key : namedKeys)
        if (key.virtualKey == virtualKey)
            return juce::String::fromUTF8(key.name);
    if (virtualKey > 0x20 && virtualKey < 0x7F)
        return juce::String::charToString(static_cast<juce::juce_wchar>(virtualKey));
    return "0x" + juce::String::toHexString(virtualKey).toUpperCase();
}

juce::String hotkeyLabel(int keyCode)
{
    if (keyCode == 0)
        return juce::String::fromUTF8("快捷键:无");
    // Shifted as unsigned, because a code read from a file can be negative and a signed shift
    // would keep the sign. For -1 this gives 0xFFFF, a code named "0xFFFF".
    const int virtualKey = static_cast<int>(static_cast<std::uint32_t>(keyCode) >> 16);
    return juce::String::fromUTF8("快捷键:") + modifierText(keyCode) + virtualKeyName(virtualKey);
}

// n must be 0 to 9: 1 gives 0x61 << 16 = 6356992, while 10 would already be the pad's multiply
// key, 0x6A.
int numberPadCode(int n)
{
    return (vkNumpad0 + n) << 16;
}

int virtualKeyOfJuceKey(int k)
{
    using KP = juce::KeyPress;
    if (k >= KP::numberPad0 && k <= KP::numberPad9)
        return vkNumpad0 + (k - KP::numberPad0);
    if (k >= KP::F1Key && k <= KP::F24Key)
        return vkF1 + (k - KP::F1Key);

    // The KeyPress codes differ between platforms and have no value visible to the compiler here,
    // so the table is filled on the first call instead of being constexpr.
    static const std::array<std::pair<int, int>, 20> named{{
        {KP::spaceKey, 0x20},
        {KP::returnKey, 0x0D},
        {KP::escapeKey, 0x1B},
        {KP::backspaceKey, 0x08},
        {KP::tabKey, 0x09},
        {KP::leftKey, 0x25},
        {KP::upKey, 0x26},
        {KP::rightKey, 0x27},
        {KP::downKey, 0x28},
        {KP::pageUpKey, 0x21},
        {KP::pageDownKey, 0x22},
        {KP::endKey, 0x23},
        {KP::homeKey, 0x24},
        {KP::insertKey, 0x2D},
        {KP::deleteKey, 0x2E},
        {KP::numberPadMultiply, 0x6A},
        {KP::numberPadAdd, 0x6B},
        {KP::numberPadSubtract, 0x6D},
        {KP::numberPadDecimalPoint, 0x6E},
        {KP::numberPadDivide, 0x6F},
    }};
    for (const auto& [juceKey, virtualKey] : named)
        if (k == juceKey)
            return virtualKey;

    // What is left is taken as the character the key types.
    return virtualKeyOfCharacter(k);
}

juce::String capturedKeyText(const juce::KeyPress& key)
{
    const juce::ModifierKeys mods = key.getModifiers();
    juce::String text;
    if (mods.isCtrlDown())
        text << "Ctrl+";
    if (mods.isShiftDown())
        text << "Shift+";
    if (mods.isAltDown())
        text << "ALt+";

    const int virtualKey = virtualKeyOfJuceKey(key.getKeyCode());
    if (virtualKey != 0)
        return text + virtualKeyName(virtualKey);
    // Without a virtual-key code the typed character is shown, even though capturedKeyCode() gives
    // 0 for the same press. Control characters are left out, so only the modifiers may remain.
    const juce::juce_wchar c = key.getTextCharacter();
    return c >= 0x20 ? text + juce::String::charToString(c) : text;
}

int capturedKeyCode(const juce::KeyPress& key)
{
    const int virtualKey = virtualKeyOfJuceKey(key.getKeyCode());
    // Returns before the modifiers are added; otherwise Ctrl with an unknown key would give 2
    // instead of 0, the value for no hotkey. With a known key, Ctrl and 'a' give 0x41 << 16 | 2 =
    // 4259842.
    if (virtualKey == 0)
        return 0;
    const juce::ModifierKeys mods = key.getModifiers();
    return (virtualKey << 16) | (mods.isAltDown() ? altBit : 0) |
           (mods.isCtrlDown() ? ctrlBit : 0) | (mods.isShiftDown() ? shiftBit : 0);
}

juce::KeyPress withNumberPadKey(const juce::KeyPress& key)
{
    using KP = juce::KeyPress;
    const int k = key.getKeyCode();
    // Stays 0 for keys that the pad does not have, and these are returned without asking for the
    // keyboard state.
    int padKey = 0;
    if (k >= '0' && k <= '9')
        padKey = KP::numberPad0 + (k - '0');
    else if (k == '*')
        padKey = KP::numberPadMultiply;
    else if (k == '+')
        padKey = KP::numberPadAdd;
    else if (k == '-')
        padKey = KP::numberPadSubtract;
    else if (k == '.')
        padKey = KP::numberPadDecimalPoint;
    else if (k == '/')
        padKey = KP::numberPadDivide;

    // The character alone cannot tell the pad from the main keys, so the pad key must really be
    // down. Left unchanged, '*' would be taken as Shift's character on the 8 key (0x38) and not as
    // 0x6A.
    if (padKey != 0 && KP::isKeyCurrentlyDown(padKey))
        return KP(padKey, key.getModifiers(), key.getTextCharacter());
    return key;
}

} // namespace sonaro
