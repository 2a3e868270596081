#pragma once

#include "runtime/CommonResult.h"
#include "shell/ITSFFileDialogs.h"

#include <string>

namespace Tessera
{

namespace Platform
{
class DesktopDialogs;
}

/** The open and save file dialogs of the editor: a proposed name cleaned of the
    characters no file name may hold, a filter from the file kind ("*." + extension). */
class TSFFileDialog
{
public:
    /** The proposed name with each of | / " : ? * < > replaced by a space. */
    static std::string cleanName(std::string name);

    TSFFileDialog(std::string initialFolder, ITSFFileDialogs::FileKind kind, std::string title)
        : folder(std::move(initialFolder)), kind(std::move(kind)), title(std::move(title))
    {
    }

    /** 0 with the chosen path; Result::generalFailure when cancelled or failed;
        Result::missingObject without a dialog helper. */
    CommonResult openFile(Platform::DesktopDialogs* dialogs, std::string& chosen) const;
    CommonResult saveFile(Platform::DesktopDialogs* dialogs, const std::string& proposedName,
                          std::string& chosen) const;

private:
    std::string folder;
    ITSFFileDialogs::FileKind kind;
    std::string title;
};

} // namespace Tessera
