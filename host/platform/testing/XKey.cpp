// sonaro_xkey: presses keys on an X display through the XTEST extension, as if
// they were typed, for end-to-end tests of the keyboard hook and the program.
//
//   sonaro_xkey [--numlock on|off] [--ctrl] [--shift] [--alt] [--delay MS] [KEYSYM...]
//
// Num Lock is locked or unlocked first (without a key press). Each KEYSYM (an X
// keysym name such as a, F5, KP_1, semicolon) is then pressed and released with
// the named modifier keys held down around it, MS milliseconds apart (default 0).
// Returns when the server has handled every event. Exit code 0; 1 when the
// display, XTEST or a key is missing; 2 for a wrong command line.

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{

int usage()
{
    std::fprintf(stderr, "usage: sonaro_xkey [--numlock on|off] [--ctrl] [--shift] [--alt] "
                         "[--delay MS] [KEYSYM...]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<KeySym> modifiers;
    std::vector<std::string> keys;
    int numLock = -1; // unchanged
    int delayMs = 0;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--ctrl")
            modifiers.push_back(XK_Control_L);
        else if (arg == "--shift")
            modifiers.push_back(XK_Shift_L);
        else if (arg == "--alt")
            modifiers.push_back(XK_Alt_L);
        else if (arg == "--numlock" && i + 1 < argc)
        {
            const std::string value = argv[++i];
            if (value != "on" && value != "off")
                return usage();
            numLock = value == "on" ? 1 : 0;
        }
        else if (arg == "--delay" && i + 1 < argc)
            delayMs = std::atoi(argv[++i]);
        else if (arg.rfind("--", 0) == 0)
            return usage();
        else
            keys.push_back(arg);
    }

    Display* display = XOpenDisplay(nullptr);
    if (!display)
    {
        std::fprintf(stderr, "sonaro_xkey: cannot open the display\n");
        return 1;
    }
    int eventBase, errorBase, major, minor;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor))
    {
        std::fprintf(stderr, "sonaro_xkey: no XTEST extension\n");
        return 1;
    }

    auto keycodeOf = [&](KeySym keysym)
    {
        return XKeysymToKeycode(display, keysym);
    };
    std::vector<KeyCode> modifierCodes, keyCodes;
    for (KeySym m : modifiers)
        modifierCodes.push_back(keycodeOf(m));
    for (const auto& name : keys)
    {
        const KeySym keysym = XStringToKeysym(name.c_str());
        const KeyCode code = keysym == NoSymbol ? 0 : keycodeOf(keysym);
        if (code == 0)
        {
            std::fprintf(stderr, "sonaro_xkey: no key for %s\n", name.c_str());
            return 1;
        }
        keyCodes.push_back(code);
    }

    if (numLock >= 0)
    {
        const unsigned mask = XkbKeysymToModifiers(display, XK_Num_Lock);
        if (mask == 0)
        {
            std::fprintf(stderr, "sonaro_xkey: Num Lock is on no modifier\n");
            return 1;
        }
        XkbLockModifiers(display, XkbUseCoreKbd, mask, numLock ? mask : 0);
        XSync(display, False);
    }

    for (KeyCode key : keyCodes)
    {
        for (KeyCode m : modifierCodes)
            XTestFakeKeyEvent(display, m, True, CurrentTime);
        XTestFakeKeyEvent(display, key, True, CurrentTime);
        XTestFakeKeyEvent(display, key, False, CurrentTime);
        for (auto m = modifierCodes.rbegin(); m != modifierCodes.rend(); ++m)
            XTestFakeKeyEvent(display, *m, False, CurrentTime);
        XSync(display, False);
        if (delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    }
    XCloseDisplay(display);
    return 0;
}
