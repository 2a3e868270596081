#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace sonaro
{

/** The tray icon's popup menu and what its choices do, apart from the tray icon itself
    so that the handling can run without a system tray. Message thread only. */
class TrayMenu
{
public:
    static constexpr int showMainWindowId = 3;
    static constexpr int quitId = 2;

    /** "显示主界面" (id 3), then "退出" (id 2). */
    static juce::PopupMenu build();

    /** Carries out a menu result: quitId calls quit, showMainWindowId shows the main
        window if it is hidden; anything else (0 = dismissed) does nothing. */
    static void handleResult(int result, juce::Component* mainWindow,
                             const std::function<void()>& quit);

    /** Makes the main window visible if it is hidden. */
    static void showMainWindow(juce::Component* mainWindow);
};

} // namespace sonaro
