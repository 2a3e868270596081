#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Tessera::Platform
{

/** The desktop's message box and file dialogs, shown by a helper program of the desktop
    (zenity, else kdialog). Thread: the host's user-interface thread; each call waits for
    the dialog. */
class DesktopDialogs
{
public:
    enum class Icon
    {
        warning,
        error,
        question
    };
    /** What the user answered; `failed` when no dialog could be shown. */
    enum class Answer
    {
        ok,
        yes,
        no,
        cancel,
        failed
    };
    struct FileFilter
    {
        std::string description;
        std::vector<std::string> patterns; ///< such as "*.tsf"
    };

    /** The helper found on this system, or null when none is installed. */
    static std::unique_ptr<DesktopDialogs> create();

    virtual ~DesktopDialogs() = default;

    /** A box with OK (warning, error) or Yes, No and Cancel (question). */
    virtual Answer messageBox(const std::string& title, const std::string& text, Icon icon) = 0;
    /** The chosen path, or empty when cancelled or failed. */
    virtual std::string openFile(const std::string& title, const FileFilter& filter,
                                 const std::string& folder) = 0;
    /** As openFile; asks before overwriting an existing file. */
    virtual std::string saveFile(const std::string& title, const FileFilter& filter,
                                 const std::string& folder, const std::string& proposedName) = 0;
};

} // namespace Tessera::Platform
