/*
 * Stands in for the real dialogs without showing anything: a test sets the answers first, runs the
 * editor code, then inspects the recorded calls.
 */
#pragma once

#include "gui/ITSFEditorDialogs.h"

#include <string>
#include <vector>

namespace Tessera::testing
{

/** Dialogs that answer what a test set beforehand and record what they were shown. */
class FakeEditorDialogs : public ITSFEditorDialogs
{
public:
    int menuAnswer = 0;
    std::vector<std::vector<Platform::PopupMenuEntry>> menus;
    bool textAccepted = true;
    std::string typedText;
    std::vector<std::string> textsShown;
    std::vector<int> columns;

    int trackMenu(const std::vector<Platform::PopupMenuEntry>& entries, int, int) override
    {
        menus.push_back(entries);
        return menuAnswer;
    }
    bool enterText(std::string& text, int width, int, int) override
    {
        // Recorded before the answer overwrites it, so textsShown holds what the caller offered.
        textsShown.push_back(text);
        columns.push_back(width);
        // A refused entry leaves the caller's text untouched.
        if (textAccepted)
            text = typedText;
        return textAccepted;
    }
    CommonResult openFile(const std::string&, const FileKind&, const std::string&,
                          std::string&) override
    {
        // File dialogs fail at once and leave the output path unwritten.
        return Result::generalFailure;
    }
    CommonResult saveFile(const std::string&, const FileKind&, const std::string&,
                          const std::string&, std::string&) override
    {
        return Result::generalFailure;
    }
    // Message boxes are answered with agreement and are not recorded.
    int messageBox(const std::string&, BoxKind) override { return okOrYes; }
};

} // namespace Tessera::testing
