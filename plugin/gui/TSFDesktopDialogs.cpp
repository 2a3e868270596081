/*
 * Routes the editor's dialog requests to the desktop. Menus and text entry go straight to platform
 * functions, while file dialogs and message boxes use a short-lived object per call and share one
 * helper, which may be null.
 */
#include "gui/TSFDesktopDialogs.h"

#include "gui/TSFEditDialog.h"
#include "gui/TSFFileDialog.h"
#include "gui/TSFMessageBox.h"
#include "platform/gui/DesktopDialogs.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/TextEntryWindow.h"

namespace Tessera
{

// Constructor and destructor are defined here because destroying the unique_ptr needs the complete
// DesktopDialogs type, which the header only declares.
TSFDesktopDialogs::TSFDesktopDialogs() = default;
TSFDesktopDialogs::~TSFDesktopDialogs() = default;

Platform::DesktopDialogs* TSFDesktopDialogs::helper()
{
    // The flag distinguishes "not looked yet" from "none found", so a null result is remembered
    // and create() is not repeated.
    if (!looked)
    {
        desktop = Platform::DesktopDialogs::create();
        looked = true;
    }
    return desktop.get();
}

int TSFDesktopDialogs::trackMenu(const std::vector<Platform::PopupMenuEntry>& entries, int screenX,
                                 int screenY)
{
    return Platform::PopupMenu::track(entries, screenX, screenY);
}

bool TSFDesktopDialogs::enterText(std::string& text, int columns, int screenX, int screenY)
{
    return Platform::TextEntryWindow::run(text, columns, TSFEditDialog::maxLength, screenX,
                                          screenY);
}

CommonResult TSFDesktopDialogs::openFile(const std::string& title, const FileKind& kind,
                                         const std::string& initialFolder, std::string& chosen)
{
    return TSFFileDialog(initialFolder, kind, title).openFile(helper(), chosen);
}

CommonResult TSFDesktopDialogs::saveFile(const std::string& title, const FileKind& kind,
                                         const std::string& initialFolder,
                                         const std::string& proposedName, std::string& chosen)
{
    return TSFFileDialog(initialFolder, kind, title).saveFile(helper(), proposedName, chosen);
}

int TSFDesktopDialogs::messageBox(const std::string& text, BoxKind kind)
{
    // BoxKind values must match TSFMessageBox's numbers: 2 is an error, 3 a question.
    return TSFMessageBox(text, int(kind)).show(helper());
}

} // namespace Tessera
