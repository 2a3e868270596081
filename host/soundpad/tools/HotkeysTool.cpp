// sonaro_hotkeys: writes a hotkey file with the bindings given, for the demo
// program folder and for end-to-end tests.
//
//   sonaro_hotkeys FILE [KEYCODE=SOUNDPATH ...]
//
// KEYCODE is the key code in decimal or 0x hexadecimal (virtual-key code << 16 |
// 1 Alt | 2 Ctrl | 4 Shift); SOUNDPATH is "category\name". With --if-missing the
// file is left alone when it exists. Exit code 0, 1 when the file cannot be
// written, 2 for a wrong command line.

#include "soundpad/HotkeyTable.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    int first = 1;
    const bool ifMissing = argc > 1 && std::strcmp(argv[1], "--if-missing") == 0;
    if (ifMissing)
        ++first;
    if (argc <= first)
    {
        std::fprintf(stderr, "usage: sonaro_hotkeys [--if-missing] FILE [KEYCODE=SOUNDPATH ...]\n");
        return 2;
    }
    const juce::File file(
        juce::File::getCurrentWorkingDirectory().getChildFile(juce::String::fromUTF8(argv[first])));
    if (ifMissing && file.exists())
        return 0;

    sonaro::HotkeyTable table;
    for (int i = first + 1; i < argc; ++i)
    {
        const auto binding = juce::String::fromUTF8(argv[i]);
        const auto code = binding.upToFirstOccurrenceOf("=", false, false).trim();
        const auto soundPath = binding.fromFirstOccurrenceOf("=", false, false);
        if (!binding.contains("=") || code.isEmpty() || soundPath.isEmpty())
        {
            std::fprintf(stderr, "sonaro_hotkeys: not KEYCODE=SOUNDPATH: %s\n", argv[i]);
            return 2;
        }
        const int value = code.startsWithIgnoreCase("0x") ? code.substring(2).getHexValue32()
                                                          : code.getIntValue();
        table.set(value, soundPath);
    }
    if (!table.save(file))
    {
        std::fprintf(stderr, "sonaro_hotkeys: cannot write %s\n", argv[first]);
        return 1;
    }
    return 0;
}
