#pragma once

#include <juce_core/juce_core.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace sonaro
{

/** Texts and codes of hotkeys. A key code is the Windows virtual-key code
    of the key in bits 16-31, Alt in bit 0, Ctrl in bit 1, Shift in bit 2;
    0 is no hotkey. Any thread for the pure functions. */

/** The label under a sound key: "快捷键:无" for 0, else "快捷键:" + "Alt+"
    + "Ctrl+" + "Shift+" (those held, in that order) + the key's name:
    virtualKeyName of the virtual-key code. */
juce::String hotkeyLabel(int keyCode);

/** The name of a virtual-key code as hotkeyLabel shows it: "小键盘0" to
    "小键盘9" for the numeric pad, "F1" to "F24", a name for the keys whose
    code is no printable character or the wrong one (Space, Enter, Left,
    PageUp, Delete, the numeric pad's operators, the OEM punctuation keys
    shown by their unshifted character), else the character with that code
    (0x41 "A"), or "0x.." for codes with no character. */
juce::String virtualKeyName(int virtualKey);

/** The key code of numeric-pad digit n without modifiers: (0x60 + n) << 16. */
int numberPadCode(int n);

/** The Windows virtual-key code of a JUCE key code, as the keyboard hook
    reports the same key: letters in upper case, digits, numeric pad,
    F1-F12, the named keys and the punctuation keys (VK_OEM_*, shifted
    characters included). 0 for keys with no such code. */
int virtualKeyOfJuceKey(int juceKeyCode);

/** JUCE on Linux reports the numeric pad's digits and operators as the
    characters they type, like the main keys. Called inside keyPressed (it
    asks the display which key is down), this gives the numeric-pad key
    press (KeyPress::numberPad0...) for a numeric-pad key, else the key
    unchanged, so that capturedKeyCode gives VK_NUMPAD0... as the hook does.
    Message thread, with a display. */
juce::KeyPress withNumberPadKey(const juce::KeyPress& key);

/** The capture dialog's label for a key press: "Ctrl+", "Shift+", "ALt+"
    (those held, in that order) + the key's name ("小键盘0".."小键盘9" for
    the numeric pad, else as virtualKeyName). Message thread. */
juce::String capturedKeyText(const juce::KeyPress& key);

/** The key code captured from a key press: virtual-key code << 16 | Alt 1 |
    Ctrl 2 | Shift 4; 0 when the key has no virtual-key code (the dialog
    then keeps no hotkey). Message thread. */
int capturedKeyCode(const juce::KeyPress& key);

} // namespace sonaro
