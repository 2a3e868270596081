#pragma once

#include "cloud/HeartbeatThread.h"
#include "cloud/LogoutThread.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>

/** The account portrait at the top of the left strip: the coloured picture while logged
    in, the grey one while logged out, and the menu button "menubtn" with the account
    menu. Owns "beat-thread" (started here, stopped when the portrait goes) and the
    logout thread. Message thread only, except the login flag the heartbeat reads. */
class Portrait : public juce::Component, private juce::Button::Listener
{
public:
    /** The account menu's items (their ids). */
    enum MenuId
    {
        userInfo = 1,
        userRegister = 2,
        login = 3,
        recharge = 4,
        logout = 5,
        modifyPassword = 6,
        retrievePassword = 7
    };

    /** Reads "portrait.png" and "portrait_grey.png" from imagesFolder; a missing picture
        draws nothing. heartbeatMs is the heartbeat's interval (60 s). */
    explicit Portrait(const juce::File& imagesFolder, int heartbeatMs = 60000);
    ~Portrait() override;

    /** Stores the login state and repaints. */
    void setLoggedIn(bool loggedIn);
    bool isLoggedIn() const { return loggedIn.load(); }

    /** The account menu for a login state, items in menu order. */
    static juce::PopupMenu accountMenu(bool loggedIn);
    /** Carries out a chosen menu item (0: dismissed). */
    void handleMenuResult(int id);

    /** Opens an account dialog (ids 1, 2, 3, 4, 6, 7) modally and returns when it is
        closed; the embedded browser provides the dialogs. Unset: nothing opens. */
    std::function<void(MenuId dialog)> openAccountDialog;

    juce::ShapeButton& getMenuButton() { return menuButton; }
    HeartbeatThread& getHeartbeat() { return heartbeat; }
    LogoutThread& getLogoutThread() { return logoutThread; }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void buttonClicked(juce::Button*) override;

    std::atomic<bool> loggedIn{false};
    juce::Image portraitImage;
    juce::Image greyPortraitImage;
    juce::ShapeButton menuButton;
    HeartbeatThread heartbeat;
    LogoutThread logoutThread;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Portrait)
};
