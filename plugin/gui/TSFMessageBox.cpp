/*
 * Shows a message box through the desktop helper and translates its answer into a number.
 */
#include "gui/TSFMessageBox.h"

#include "platform/gui/DesktopDialogs.h"

namespace Tessera
{

const char* TSFMessageBox::titleOf(int kind)
{
    switch (kind)
    {
    case 2:
        return "Error";
    case 3:
        return "Question";
    default:
        return "Warning";
    }
}

int TSFMessageBox::show(Platform::DesktopDialogs* dialogs) const
{
    if (!dialogs)
        return noImplementation;
    using Icon = Platform::DesktopDialogs::Icon;
    using Answer = Platform::DesktopDialogs::Answer;
    // Title and icon are chosen separately, so a new kind has to be added here and in titleOf().
    const Icon icon = kind == 2 ? Icon::error : kind == 3 ? Icon::question : Icon::warning;
    switch (dialogs->messageBox(titleOf(kind), text, icon))
    {
    // Callers get the same code for a failed box as for a missing helper.
    case Answer::failed:
        return noImplementation;
    case Answer::no:
        return 2;
    case Answer::cancel:
        return 3;
    default:
        return 1;
    }
}

} // namespace Tessera
