// sonaro_keywindow: a plain X window that takes the input focus and appends the
// keysym name of every key press it receives to a file, one a line, for tests
// that show keys still reach the focused program.
//
//   sonaro_keywindow FILE
//
// FILE is created (emptied) once the window has the focus; tests wait for it to
// appear. Runs until it is killed.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: sonaro_keywindow FILE\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display)
    {
        std::fprintf(stderr, "sonaro_keywindow: cannot open the display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const Window window =
        XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 200, 100, 0,
                            BlackPixel(display, screen), WhitePixel(display, screen));
    XStoreName(display, window, "sonaro_keywindow");
    XSelectInput(display, window, KeyPressMask | StructureNotifyMask | FocusChangeMask);
    XMapRaised(display, window);

    int out = -1;
    for (;;)
    {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify || (event.type == FocusOut && out >= 0))
        {
            // Without a window manager nobody else gives or keeps the focus.
            XSetInputFocus(display, window, RevertToParent, CurrentTime);
            XSync(display, False);
            if (out < 0)
            {
                out = ::open(argv[1], O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
                if (out < 0)
                    return 1;
            }
        }
        else if (event.type == KeyPress && out >= 0)
        {
            char text[32];
            KeySym keysym = NoSymbol;
            XLookupString(&event.xkey, text, sizeof text, &keysym, nullptr);
            const char* name = XKeysymToString(keysym);
            const std::string line = std::string(name ? name : "NoSymbol") + "\n";
            if (::write(out, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
                return 1;
        }
    }
}
