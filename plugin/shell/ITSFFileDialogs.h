#pragma once

#include "runtime/CommonResult.h"

#include <string>
#include <vector>

namespace Tessera
{

/** The dialogs the support menu and the preset menu need: open and save file
    dialogs and a message box. A desktop backend shows real dialogs; tests use a
    fake. Called on the host's user-interface thread. */
class ITSFFileDialogs
{
public:
    /** A file kind offered in a dialog: a description and its extensions (no dot). */
    struct FileKind
    {
        std::string description;
        std::vector<std::string> extensions;
    };

    /** Message box kinds and answers. */
    enum BoxKind
    {
        warning = 1,
        error = 2,
        question = 3
    };
    enum BoxAnswer
    {
        okOrYes = 1,
        no = 2,
        cancel = 3
    };

    virtual ~ITSFFileDialogs() = default;

    /** 0 with the chosen path; Result::generalFailure when cancelled or failed. */
    virtual CommonResult openFile(const std::string& title, const FileKind& kind,
                                  const std::string& initialFolder, std::string& chosen) = 0;
    virtual CommonResult saveFile(const std::string& title, const FileKind& kind,
                                  const std::string& initialFolder, const std::string& proposedName,
                                  std::string& chosen) = 0;
    virtual int messageBox(const std::string& text, BoxKind kind) = 0;
};

} // namespace Tessera
