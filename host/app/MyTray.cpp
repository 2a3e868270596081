/*
 * Turns presses on the tray icon into actions: a left press shows the window at once, while a
 * right press arms a timer whose callback opens the menu. The menu runs asynchronously, and its
 * result goes to TrayMenu::handleResult together with a quit callback.
 */
#include "app/MyTray.h"

#include "app/TrayMenu.h"

namespace
{
// The menu opens a moment after the right click, once the click itself has finished.
constexpr int menuDelayMilliseconds = 50;
} // namespace

MyTray::MyTray(juce::Component* mainWindow_, const juce::File& imagesFolder)
    : mainWindow(mainWindow_)
{
    const auto icon = juce::ImageFileFormat::loadFrom(imagesFolder.getChildFile("tray-icon.png"));
    setIconImage(icon, icon);
    setIconTooltip(juce::String::fromUTF8("Sonaro音效平台"));
}

MyTray::~MyTray()
{
    stopTimer();
}

void MyTray::mouseDown(const juce::MouseEvent& event)
{
    if (event.mods.isLeftButtonDown())
        sonaro::TrayMenu::showMainWindow(mainWindow);
    else if (event.mods.isRightButtonDown())
        startTimer(menuDelayMilliseconds);
}

void MyTray::timerCallback()
{
    // JUCE timers repeat, so without this the menu would be opened again every 50 ms.
    stopTimer();
    // The answer can come after the window is destroyed; the SafePointer then gives null, which
    // showMainWindow ignores.
    juce::Component::SafePointer<juce::Component> window(mainWindow);
    sonaro::TrayMenu::build().showMenuAsync(
        juce::PopupMenu::Options(),
        [window](int result)
        {
            sonaro::TrayMenu::handleResult(result, window.getComponent(),
                                           []
                                           {
                                               if (auto* app =
                                                       juce::JUCEApplicationBase::getInstance())
                                                   app->systemRequestedQuit();
                                           });
        });
}
