/*
 * Checks the two steps that turn an X key into a Windows code: keysymForKey() picks one of a key's
 * two keysyms from the Num Lock and Shift state, and virtualKeyForKeysym() translates the chosen
 * one. A table covers the translation, a short list covers keysyms without a code, and the pad
 * test runs both steps in sequence. No X display is needed, since both functions work on plain
 * numbers.
 */
#include "platform/linux/VirtualKeyMap_linux.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

namespace
{
using sonaro::VirtualKeyMap;
using KeySym = VirtualKeyMap::Keysym;
// Spelled out because keysym.h alone does not define Xlib's NoSymbol, which has the same value.
constexpr KeySym noSymbol = 0;

// One expected translation: the keysym put in and the virtual-key code that must come out.
struct Case
{
    KeySym keysym;
    int code;
};

// Codes from Microsoft's virtual-key table.
constexpr Case cases[] = {
    {XK_a, 0x41},          {XK_A, 0x41},           {XK_m, 0x4D},          {XK_z, 0x5A},
    {XK_Z, 0x5A},          {XK_0, 0x30},           {XK_5, 0x35},          {XK_9, 0x39},
    {XK_F1, 0x70},         {XK_F10, 0x79},         {XK_F12, 0x7B},        {XK_F24, 0x87},
    {XK_KP_0, 0x60},       {XK_KP_1, 0x61},        {XK_KP_9, 0x69},       {XK_KP_Decimal, 0x6E},
    {XK_KP_End, 0x23},     {XK_KP_Down, 0x28},     {XK_KP_Next, 0x22},    {XK_KP_Left, 0x25},
    {XK_KP_Begin, 0x0C},   {XK_KP_Right, 0x27},    {XK_KP_Home, 0x24},    {XK_KP_Up, 0x26},
    {XK_KP_Prior, 0x21},   {XK_KP_Insert, 0x2D},   {XK_KP_Delete, 0x2E},  {XK_KP_Multiply, 0x6A},
    {XK_KP_Add, 0x6B},     {XK_KP_Subtract, 0x6D}, {XK_KP_Divide, 0x6F},  {XK_KP_Enter, 0x0D},
    {XK_space, 0x20},      {XK_Return, 0x0D},      {XK_Escape, 0x1B},     {XK_Tab, 0x09},
    {XK_BackSpace, 0x08},  {XK_Delete, 0x2E},      {XK_Insert, 0x2D},     {XK_Home, 0x24},
    {XK_End, 0x23},        {XK_Prior, 0x21},       {XK_Next, 0x22},       {XK_Left, 0x25},
    {XK_Up, 0x26},         {XK_Right, 0x27},       {XK_Down, 0x28},       {XK_Pause, 0x13},
    {XK_Print, 0x2C},      {XK_Caps_Lock, 0x14},   {XK_Num_Lock, 0x90},   {XK_Scroll_Lock, 0x91},
    {XK_Menu, 0x5D},       {XK_Super_L, 0x5B},     {XK_Super_R, 0x5C},    {XK_Shift_L, 0xA0},
    {XK_Shift_R, 0xA1},    {XK_Control_L, 0xA2},   {XK_Control_R, 0xA3},  {XK_Alt_L, 0xA4},
    {XK_Alt_R, 0xA5},      {XK_semicolon, 0xBA},   {XK_colon, 0xBA},      {XK_equal, 0xBB},
    {XK_plus, 0xBB},       {XK_comma, 0xBC},       {XK_less, 0xBC},       {XK_minus, 0xBD},
    {XK_underscore, 0xBD}, {XK_period, 0xBE},      {XK_greater, 0xBE},    {XK_slash, 0xBF},
    {XK_question, 0xBF},   {XK_grave, 0xC0},       {XK_asciitilde, 0xC0}, {XK_bracketleft, 0xDB},
    {XK_braceleft, 0xDB},  {XK_backslash, 0xDC},   {XK_bar, 0xDC},        {XK_bracketright, 0xDD},
    {XK_braceright, 0xDD}, {XK_apostrophe, 0xDE},  {XK_quotedbl, 0xDE},
};

// Letters, digits, function keys and pad digits are computed from the start of their range, so the
// table samples the ends and some middles: XK_m is 12 after XK_a and gives 0x41 + 12 = 0x4D, and
// XK_F24 gives 0x70 + 23 = 0x87. The other entries come from the lookup table, where shifted and
// unshifted punctuation share a code.
TEST(VirtualKeyMap, KeysymsGiveTheirWindowsVirtualKeyCodes)
{
    for (const auto& c : cases)
        EXPECT_EQ(VirtualKeyMap::virtualKeyForKeysym(c.keysym), c.code)
            << "keysym 0x" << std::hex << c.keysym;
}

TEST(VirtualKeyMap, KeysWithoutVirtualKeyCodeGiveZero)
{
    // XK_KP_Equal lies just below XK_F1 and XK_F25 just above XK_F24, so these two guard both
    // edges of the function key range. The casts give the list a single element type, without
    // which it could not be deduced.
    for (KeySym keysym : {noSymbol, KeySym(XK_F25), KeySym(XK_exclam), KeySym(XK_eacute),
                          KeySym(XK_KP_Equal), KeySym(0x1000000 + 0x4E2D) /* a CJK keysym */})
        EXPECT_EQ(VirtualKeyMap::virtualKeyForKeysym(keysym), 0)
            << "keysym 0x" << std::hex << keysym;
}

// The level 1 keysym is chosen exactly when Num Lock and Shift differ, so all four combinations
// are tried.
TEST(VirtualKeyMap, NumLockPicksTheDigitOfAPadKeyAndShiftReversesIt)
{
    struct PadCase
    {
        bool numLock, shift;
        int code;
    };
    // The pad's "1" key: KP_End at level 0, KP_1 at level 1.
    for (const PadCase& c : {PadCase{true, false, 0x61}, PadCase{false, false, 0x23},
                             PadCase{true, true, 0x23}, PadCase{false, true, 0x61}})
    {
        // With Num Lock on and no Shift this picks XK_KP_1, which gives 0x60 + 1 = 0x61; with both
        // on it stays at XK_KP_End, which gives 0x23.
        const KeySym chosen = VirtualKeyMap::keysymForKey(XK_KP_End, XK_KP_1, c.numLock, c.shift);
        EXPECT_EQ(VirtualKeyMap::virtualKeyForKeysym(chosen), c.code)
            << "numLock " << c.numLock << " shift " << c.shift;
    }
    EXPECT_EQ(VirtualKeyMap::keysymForKey(XK_KP_Delete, XK_KP_Decimal, true, false), XK_KP_Decimal);
}

TEST(VirtualKeyMap, KeysOutsideThePadUseTheirUnshiftedKeysym)
{
    // Neither state may matter here: the level 1 keysym is ignored for a key outside the pad, even
    // when Num Lock and Shift differ.
    for (bool numLock : {false, true})
        for (bool shift : {false, true})
        {
            EXPECT_EQ(VirtualKeyMap::keysymForKey(XK_semicolon, XK_colon, numLock, shift),
                      XK_semicolon);
            EXPECT_EQ(VirtualKeyMap::keysymForKey(XK_a, XK_A, numLock, shift), XK_a);
        }
    // A pad key without a second level keeps its only keysym.
    EXPECT_EQ(VirtualKeyMap::keysymForKey(XK_KP_Enter, noSymbol, true, false), XK_KP_Enter);
}

} // namespace
