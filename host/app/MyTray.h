#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_gui_extra/juce_gui_extra.h>

/** The tray icon: a left click brings the hidden main window back, a right click opens the
    menu with "显示主界面" and "退出". Message thread only. */
class MyTray : public juce::SystemTrayIconComponent, private juce::Timer
{
public:
    /** mainWindow is not owned and must outlive the tray icon. The icon is "tray-icon.png"
        in imagesFolder. */
    MyTray(juce::Component* mainWindow, const juce::File& imagesFolder);
    ~MyTray() override;

    void mouseDown(const juce::MouseEvent& event) override;

private:
    void timerCallback() override;

    juce::Component* mainWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MyTray)
};
