#pragma once

#include "cloud/Portrait.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** An account dialog: a service page in a browser window inside the dialog
    (window name per dialog), under a title bar with only the close button;
    Escape closes it too. The browser is asked for when the dialog opens; a
    100 ms timer looks for its window among the dialog's native children and
    shows it once found. Message thread. */
class AccountDialog : public juce::DialogWindow, private juce::Timer
{
public:
    struct Page
    {
        const char* title;      ///< UTF-8
        int width, height;      ///< content size
        const char* windowName;
        const char* path;       ///< after the service's base address
    };

    explicit AccountDialog(const Page& page);
    ~AccountDialog() override;

    void closeButtonPressed() override;
    bool escapeKeyPressed() override;

    const Page& getPage() const { return page; }
    /** The browser window once shown, 0 before. */
    unsigned long getBrowserWindow() const { return browserWindow; }

private:
    void timerCallback() override;

    const Page page;
    unsigned long browserWindow = 0;
};

/** The six dialogs by their menu ids (Portrait::MenuId). */
class MyLoginDlg : public AccountDialog { public: MyLoginDlg(); };
class MyUserRegDlg : public AccountDialog { public: MyUserRegDlg(); };
class MyUserInfoDlg : public AccountDialog { public: MyUserInfoDlg(); };
class MyRechargeDlg : public AccountDialog { public: MyRechargeDlg(); };
class MyModifyPasswordDlg : public AccountDialog { public: MyModifyPasswordDlg(); };
class MyRetrievePasswordDlg : public AccountDialog { public: MyRetrievePasswordDlg(); };

/** The dialog of a menu id (1, 2, 3, 4, 6, 7), nullptr for any other. */
std::unique_ptr<AccountDialog> makeAccountDialog(Portrait::MenuId id);

/** Opens the dialog of a menu id modally and returns once it is closed
    (Portrait::openAccountDialog). */
void runAccountDialog(Portrait::MenuId id);
