#pragma once

#include <string>

namespace sonaro
{

/** Native child windows of another process (the browser helper's views)
    inside the program's windows, found by window name and moved, sized,
    shown and hidden by the program. Windows are native window ids (X11
    Window); 0 is none. Message thread. */
namespace EmbeddedWindows
{
/** The child of parent (direct children only) whose window name is name, 0 when none. */
unsigned long findChild(unsigned long parent, const std::string& name);

/** Moves and sizes window in its parent's coordinates; width and height of at least 1. */
void place(unsigned long window, int x, int y, int width, int height);

void setVisible(unsigned long window, bool visible);

/** Hides window and moves it out of its parent (to the screen's root window),
    so that it outlives its parent's end until its owner destroys it. */
void release(unsigned long window);
} // namespace EmbeddedWindows

} // namespace sonaro
