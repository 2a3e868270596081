#include "platform/linux/VirtualKeyMap_linux.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace sonaro
{
namespace
{
struct KeysymCode
{
    KeySym keysym;
    int code;
};

// Keysyms from X11's keysymdef.h; virtual-key codes from Microsoft's published
// table. The hook reports left and right modifier keys apart, as Windows'
// low-level hook does.
constexpr KeysymCode namedKeys[] = {
    {XK_BackSpace, 0x08},
    {XK_Tab, 0x09},
    {XK_ISO_Left_Tab, 0x09},
    {XK_Return, 0x0D},
    {XK_Pause, 0x13},
    {XK_Caps_Lock, 0x14},
    {XK_Escape, 0x1B},
    {XK_space, 0x20},
    {XK_Prior, 0x21},
    {XK_Next, 0x22},
    {XK_End, 0x23},
    {XK_Home, 0x24},
    {XK_Left, 0x25},
    {XK_Up, 0x26},
    {XK_Right, 0x27},
    {XK_Down, 0x28},
    {XK_Print, 0x2C},
    {XK_Insert, 0x2D},
    {XK_Delete, 0x2E},
    {XK_Super_L, 0x5B},
    {XK_Super_R, 0x5C},
    {XK_Menu, 0x5D},
    {XK_Num_Lock, 0x90},
    {XK_Scroll_Lock, 0x91},
    {XK_Shift_L, 0xA0},
    {XK_Shift_R, 0xA1},
    {XK_Control_L, 0xA2},
    {XK_Control_R, 0xA3},
    {XK_Alt_L, 0xA4},
    {XK_Alt_R, 0xA5},
    {XK_ISO_Level3_Shift, 0xA5}, // the right Alt key of layouts with AltGr
    // Numeric pad: operators and Enter whatever Num Lock says.
    {XK_KP_Enter, 0x0D},
    {XK_KP_Multiply, 0x6A},
    {XK_KP_Add, 0x6B},
    {XK_KP_Separator, 0x6C},
    {XK_KP_Subtract, 0x6D},
    {XK_KP_Decimal, 0x6E},
    {XK_KP_Divide, 0x6F},
    // Numeric pad with Num Lock off: the navigation keys.
    {XK_KP_Home, 0x24},
    {XK_KP_Left, 0x25},
    {XK_KP_Up, 0x26},
    {XK_KP_Right, 0x27},
    {XK_KP_Down, 0x28},
    {XK_KP_Prior, 0x21},
    {XK_KP_Next, 0x22},
    {XK_KP_End, 0x23},
    {XK_KP_Begin, 0x0C},
    {XK_KP_Insert, 0x2D},
    {XK_KP_Delete, 0x2E},
    // Punctuation keys of the US layout, unshifted and shifted.
    {XK_semicolon, 0xBA},
    {XK_colon, 0xBA},
    {XK_equal, 0xBB},
    {XK_plus, 0xBB},
    {XK_comma, 0xBC},
    {XK_less, 0xBC},
    {XK_minus, 0xBD},
    {XK_underscore, 0xBD},
    {XK_period, 0xBE},
    {XK_greater, 0xBE},
    {XK_slash, 0xBF},
    {XK_question, 0xBF},
    {XK_grave, 0xC0},
    {XK_asciitilde, 0xC0},
    {XK_bracketleft, 0xDB},
    {XK_braceleft, 0xDB},
    {XK_backslash, 0xDC},
    {XK_bar, 0xDC},
    {XK_bracketright, 0xDD},
    {XK_braceright, 0xDD},
    {XK_apostrophe, 0xDE},
    {XK_quotedbl, 0xDE},
};

} // namespace

VirtualKeyMap::Keysym VirtualKeyMap::keysymForKey(Keysym level0, Keysym level1, bool numLock,
                                                  bool shift)
{
    if (IsKeypadKey(level0) && numLock != shift && level1 != NoSymbol)
        return level1;
    return level0;
}

int VirtualKeyMap::virtualKeyForKeysym(Keysym keysym)
{
    if (keysym >= XK_a && keysym <= XK_z)
        return 0x41 + static_cast<int>(keysym - XK_a);
    if (keysym >= XK_A && keysym <= XK_Z)
        return 0x41 + static_cast<int>(keysym - XK_A);
    if (keysym >= XK_0 && keysym <= XK_9)
        return 0x30 + static_cast<int>(keysym - XK_0);
    if (keysym >= XK_F1 && keysym <= XK_F24)
        return 0x70 + static_cast<int>(keysym - XK_F1);
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
        return 0x60 + static_cast<int>(keysym - XK_KP_0);
    for (const auto& entry : namedKeys)
        if (entry.keysym == keysym)
            return entry.code;
    return 0;
}

} // namespace sonaro
