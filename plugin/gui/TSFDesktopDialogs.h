#pragma once

#include "gui/ITSFEditorDialogs.h"

#include <memory>

namespace Tessera
{

namespace Platform
{
class DesktopDialogs;
}

/** The editor's dialogs on this desktop: our own popup menu and value-entry windows, the
    desktop helper's message box and file dialogs (which fail as documented when no
    helper is installed). */
class TSFDesktopDialogs : public ITSFEditorDialogs
{
public:
    TSFDesktopDialogs();
    ~TSFDesktopDialogs() override;

    int trackMenu(const std::vector<Platform::PopupMenuEntry>& entries, int screenX,
                  int screenY) override;
    bool enterText(std::string& text, int columns, int screenX, int screenY) override;
    CommonResult openFile(const std::string& title, const FileKind& kind,
                          const std::string& initialFolder, std::string& chosen) override;
    CommonResult saveFile(const std::string& title, const FileKind& kind,
                          const std::string& initialFolder, const std::string& proposedName,
                          std::string& chosen) override;
    int messageBox(const std::string& text, BoxKind kind) override;

private:
    Platform::DesktopDialogs* helper();

    std::unique_ptr<Platform::DesktopDialogs> desktop;
    bool looked = false;
};

} // namespace Tessera
