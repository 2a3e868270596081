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
    "小键盘1".."小键盘9" for the numeric pad 1..9, a readable name for the
    keys whose code is no printable character (F1, Left, Space...), else the
    character with the virtual-key code. */
juce::String hotkeyLabel(int keyCode);

/** The name of a virtual-key code as hotkeyLabel shows it. */
juce::String virtualKeyName(int virtualKey);

/** The key code of numeric-pad digit n without modifiers: (0x60 + n) << 16. */
int numberPadCode(int n);

/** The Windows virtual-key code of a JUCE key code, as the keyboard hook
    reports the same key: letters in upper case, digits, numeric pad,
    F1-F12, the named keys and the punctuation keys (VK_OEM_*, shifted
    characters included). 0 for keys with no such code. */
int virtualKeyOfJuceKey(int juceKeyCode);

/** The capture dialog's label for a key press: "Ctrl+", "Shift+", "ALt+"
    (those held, in that order) + the key's name ("小键盘0".."小键盘9" for
    the numeric pad, else as virtualKeyName). Message thread. */
juce::String capturedKeyText(const juce::KeyPress& key);

/** The key code captured from a key press: virtual-key code << 16 | Alt 1 |
    Ctrl 2 | Shift 4; 0 when the key has no virtual-key code (the dialog
    then keeps no hotkey). Message thread. */
int capturedKeyCode(const juce::KeyPress& key);

} // namespace sonaro
