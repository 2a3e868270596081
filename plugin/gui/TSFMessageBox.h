#pragma once

#include <string>

namespace Tessera
{

namespace Platform
{
class DesktopDialogs;
}

/** A message box without owner window: kind 1 "Warning" (OK), 2 "Error" (OK), 3
    "Question" (Yes, No, Cancel). */
class TSFMessageBox
{
public:
    /** A box cannot be shown without a dialog helper: show() then answers this code. */
    static constexpr int noImplementation = int(0x8000000A);

    TSFMessageBox(std::string text, int kind) : text(std::move(text)), kind(kind) {}

    /** 1 for OK or Yes (and any other button), 2 for No, 3 for Cancel; noImplementation
        when dialogs is null or no box could be shown. */
    int show(Platform::DesktopDialogs* dialogs) const;

    static const char* titleOf(int kind);

private:
    std::string text;
    int kind;
};

} // namespace Tessera
