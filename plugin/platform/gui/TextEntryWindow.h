#pragma once

#include <string>

namespace Tessera::Platform
{

/** A small borderless window with one line of text to edit, on top of all windows and
    centred on a screen point. Enter confirms, Escape cancels, and so does a click outside
    it or losing the keyboard focus. Thread: the host's user-interface thread; it runs its
    own event loop until it closes. */
class TextEntryWindow
{
public:
    /** Edits text (at most maxLength characters) in a field `columns` characters wide;
        true with the edited text on Enter, false (text unchanged) otherwise. */
    static bool run(std::string& text, int columns, int maxLength, int screenX, int screenY);
};

} // namespace Tessera::Platform
