/*
 * Shows a service page in a native browser window placed inside a modal dialog. The constructor
 * asks for the browser and returns without waiting, a timer then looks for the new native window
 * by name, and the destructor detaches and closes it. browserWindow links these steps: it is 0
 * until the timer has found the window. The subclasses supply only page data, and the functions at
 * the end turn a menu id into a dialog and run it.
 */
#include "browser/AccountDialog.h"

#include "browser/BrowserEngine.h"
#include "browser/BrowserWindows.h"
#include "cloud/ServiceConfig.h"
#include "platform/EmbeddedWindows.h"

AccountDialog::AccountDialog(const Page& pageToShow)
    : DialogWindow(juce::String::fromUTF8(pageToShow.title),
                   juce::LookAndFeel::getDefaultLookAndFeel().findColour(
                       juce::ResizableWindow::backgroundColourId),
                   true, true),
      page(pageToShow)
{
    setTitleBarButtonsRequired(DocumentWindow::closeButton, false);
    auto* content = new juce::Component();
    content->setSize(page.width, page.height);
    // The dialog takes ownership of the content and sizes itself around it, so the centring below
    // uses the dialog's own size.
    setContentOwned(content, true);
    centreWithSize(getWidth(), getHeight());
    setVisible(true);

    // The page fills the dialog below its title bar: (0, 30) to (width, height).
    if (auto* peer = getPeer())
        createBrowser((unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle(),
                      {0, 30, page.width, page.height - 30}, page.windowName,
                      ServiceConfig::get().serviceBaseAddress() + page.path);
    // The browser window appears some time after the request, so it has to be polled for. If it
    // never appears, the timer runs until the dialog is destroyed.
    startTimer(100);
}

AccountDialog::~AccountDialog()
{
    stopTimer();
    // The page leaves the dialog's window before that goes; the helper then closes it.
    auto* peer = getPeer();
    // A dialog closed between two ticks may hold a window it has not recorded yet, so one last
    // search is made. For example, a window created at 130 ms is still unknown to a dialog closed
    // at 150 ms, as the ticks fall at 100 and 200.
    const auto window = browserWindow != 0 || peer == nullptr
                            ? browserWindow
                            : sonaro::EmbeddedWindows::findChild(
                                  (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle(),
                                  page.windowName);
    // The close request below goes out by name even when no window was found, since the browser
    // may still be on its way.
    sonaro::EmbeddedWindows::release(window);
    if (auto* host = browserHost())
        host->closeBrowser(page.windowName);
}

// Ends the modal loop and hides the dialog but does not delete it; runAccountDialog's pointer does
// that once the loop returns.
void AccountDialog::closeButtonPressed()
{
    exitModalState(0);
    setVisible(false);
}

bool AccountDialog::escapeKeyPressed()
{
    closeButtonPressed();
    return true;
}

void AccountDialog::timerCallback()
{
    auto* peer = getPeer();
    if (peer == nullptr)
        return;
    const auto found = sonaro::EmbeddedWindows::findChild(
        (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle(), page.windowName);
    if (found == 0)
        return;
    // Recorded so that the destructor can release this window without searching again.
    browserWindow = found;
    sonaro::EmbeddedWindows::setVisible(found, true);
    stopTimer();
}

MyLoginDlg::MyLoginDlg()
    : AccountDialog({"登录", 300, 300, BrowserWindows::login, "/login"}) {}
MyUserRegDlg::MyUserRegDlg()
    : AccountDialog({"注册账号", 400, 400, BrowserWindows::userRegister, "/user-register"}) {}
MyUserInfoDlg::MyUserInfoDlg()
    : AccountDialog({"用户资料", 300, 300, BrowserWindows::userInfo, "/user-info-static"}) {}
MyRechargeDlg::MyRechargeDlg()
    : AccountDialog({"充值", 300, 300, BrowserWindows::recharge, "/recharge"}) {}
MyModifyPasswordDlg::MyModifyPasswordDlg()
    : AccountDialog({"修改密码", 300, 300, BrowserWindows::modifyPassword, "/modify-password"}) {}
MyRetrievePasswordDlg::MyRetrievePasswordDlg()
    : AccountDialog({"找回密码", 300, 300, BrowserWindows::retrievePassword, "/retrieve-password"}) {}

std::unique_ptr<AccountDialog> makeAccountDialog(Portrait::MenuId id)
{
    switch (id)
    {
        case Portrait::userInfo: return std::make_unique<MyUserInfoDlg>();
        case Portrait::userRegister: return std::make_unique<MyUserRegDlg>();
        case Portrait::login: return std::make_unique<MyLoginDlg>();
        case Portrait::recharge: return std::make_unique<MyRechargeDlg>();
        case Portrait::modifyPassword: return std::make_unique<MyModifyPasswordDlg>();
        case Portrait::retrievePassword: return std::make_unique<MyRetrievePasswordDlg>();
        case Portrait::logout: break;
    }
    // Reached for logout, which has no page, and for values outside the enumeration.
    return nullptr;
}

// Returns at once for an id without a dialog. Otherwise the dialog lives until the modal loop ends
// and is destroyed here, which closes its browser.
void runAccountDialog(Portrait::MenuId id)
{
    if (auto dialog = makeAccountDialog(id))
        dialog->runModalLoop();
}
