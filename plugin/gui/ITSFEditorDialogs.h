#pragma once

#include "platform/gui/PopupMenu.h"
#include "shell/ITSFFileDialogs.h"

#include <string>
#include <vector>

namespace Tessera
{

/** Everything the editor shows outside its own window: popup menus, the value-entry
    field, file dialogs and message boxes. The desktop implementation uses the platform
    layer; tests use a fake. Thread: the host's user-interface thread; every call waits
    for the user. */
class ITSFEditorDialogs : public ITSFFileDialogs
{
public:
    /** The chosen entry's id, 0 when dismissed. Screen coordinates. */
    virtual int trackMenu(const std::vector<Platform::PopupMenuEntry>& entries, int screenX,
                          int screenY) = 0;
    /** Edits text in a field `columns` characters wide centred on the screen point; true
        with the new text on OK. */
    virtual bool enterText(std::string& text, int columns, int screenX, int screenY) = 0;
};

} // namespace Tessera
