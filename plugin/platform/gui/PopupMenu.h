#pragma once

#include <string>
#include <vector>

namespace Tessera::Platform
{

/** One line of a popup menu: a command, a separator ("-" label) or a submenu header. */
struct PopupMenuEntry
{
    std::string label;
    int id = 0;
    bool checked = false;
    bool disabled = false;
    std::vector<PopupMenuEntry> children;
};

/** A popup menu at a screen point. The call returns when an entry was chosen or the
    menu was dismissed (a click outside, Escape). Thread: the host's user-interface
    thread; the menu runs its own small event loop meanwhile. */
class PopupMenu
{
public:
    /** The chosen entry's id; 0 when dismissed or when there is no display. Submenus
        open beside their header. */
    static int track(const std::vector<PopupMenuEntry>& entries, int screenX, int screenY);
};

} // namespace Tessera::Platform
