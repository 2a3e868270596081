/*
 * Prepares title, filter, folder and name for the desktop helper's file dialogs and turns the
 * returned path into a result code.
 */
#include "gui/TSFFileDialog.h"

#include "platform/gui/DesktopDialogs.h"

#include <cstring>

namespace Tessera
{
namespace
{

Platform::DesktopDialogs::FileFilter filterOf(const ITSFFileDialogs::FileKind& kind)
{
    Platform::DesktopDialogs::FileFilter filter{kind.description, {}};
    // The extension "tsf" becomes the pattern "*.tsf".
    for (const std::string& e : kind.extensions)
        filter.patterns.push_back("*." + e);
    return filter;
}

} // namespace

std::string TSFFileDialog::cleanName(std::string name)
{
    // strchr also matches the terminating zero, so without the first test a zero character in the
    // name would become a space.
    for (char& c : name)
        if (c != '\0' && std::strchr("|/\":?*<>", c))
            c = ' ';
    return name;
}

CommonResult TSFFileDialog::openFile(Platform::DesktopDialogs* dialogs, std::string& chosen) const
{
    if (!dialogs)
        return Result::missingObject;
    // The caller's string is overwritten even on cancel, when it ends up empty.
    chosen = dialogs->openFile(title, filterOf(kind), folder);
    return chosen.empty() ? Result::generalFailure : Result::ok;
}

CommonResult TSFFileDialog::saveFile(Platform::DesktopDialogs* dialogs,
                                     const std::string& proposedName, std::string& chosen) const
{
    if (!dialogs)
        return Result::missingObject;
    chosen = dialogs->saveFile(title, filterOf(kind), folder, cleanName(proposedName));
    return chosen.empty() ? Result::generalFailure : Result::ok;
}

} // namespace Tessera
