/*
 * Stands in for the file dialogs without showing a window: open and save requests both run through
 * answer, which logs them in one shared order and replies from nextPath.
 */
#pragma once

#include "shell/ITSFFileDialogs.h"

#include <string>
#include <vector>

namespace Tessera::testing
{

/** Dialogs that answer with a path set beforehand (or cancel when it is empty) and
    record what they were asked. */
class FakeFileDialogs : public ITSFFileDialogs
{
public:
    std::string nextPath;
    std::vector<std::string> titles;
    std::vector<std::string> folders;
    std::vector<std::string> messages;

    CommonResult openFile(const std::string& title, const FileKind&, const std::string& folder,
                          std::string& chosen) override
    {
        return answer(title, folder, chosen);
    }
    CommonResult saveFile(const std::string& title, const FileKind&, const std::string& folder,
                          const std::string&, std::string& chosen) override
    {
        return answer(title, folder, chosen);
    }
    int messageBox(const std::string& text, BoxKind) override
    {
        messages.push_back(text);
        return okOrYes;
    }

private:
    CommonResult answer(const std::string& title, const std::string& folder, std::string& chosen)
    {
        // Logged before the cancel check, so a cancelled request counts too; titles and folders
        // grow together and share indexes.
        titles.push_back(title);
        folders.push_back(folder);
        if (nextPath.empty())
            return Result::generalFailure;
        // nextPath stays set, so later requests get the same path until the test changes it.
        chosen = nextPath;
        return Result::ok;
    }
};

} // namespace Tessera::testing
