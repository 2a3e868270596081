/*
 * Builds the tray menu and carries out the choice made in it. Both halves use the same id
 * constants, so the order of the items can change without affecting the handling.
 */
#include "app/TrayMenu.h"

namespace sonaro
{

juce::PopupMenu TrayMenu::build()
{
    juce::PopupMenu menu;
    menu.addItem(showMainWindowId, juce::String::fromUTF8("显示主界面"));
    menu.addItem(quitId, juce::String::fromUTF8("退出"));
    return menu;
}

void TrayMenu::handleResult(int result, juce::Component* mainWindow,
                            const std::function<void()>& quit)
{
    if (result == quitId)
    {
        // Calling an empty std::function would throw.
        if (quit)
            quit();
    }
    else if (result == showMainWindowId)
    {
        showMainWindow(mainWindow);
    }
}

void TrayMenu::showMainWindow(juce::Component* mainWindow)
{
    if (mainWindow != nullptr && !mainWindow->isVisible())
        mainWindow->setVisible(true);
}

} // namespace sonaro
