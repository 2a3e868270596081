/*
 * Draws one of two pictures by the login flag and offers an account menu whose items depend on the
 * same flag. A click opens the menu asynchronously; the chosen id comes back to handleMenuResult,
 * which starts a logout itself and hands the dialog items to openAccountDialog. The heartbeat is
 * built on the login flag, so both threads are stopped before the members go.
 */
#include "cloud/Portrait.h"

namespace
{
const juce::Colour menuGrey(0xff808080);
}

Portrait::Portrait(const juce::File& imagesFolder, int heartbeatMs)
    : portraitImage(juce::ImageFileFormat::loadFrom(imagesFolder.getChildFile("portrait.png"))),
      greyPortraitImage(
          juce::ImageFileFormat::loadFrom(imagesFolder.getChildFile("portrait_grey.png"))),
      menuButton("menubtn", menuGrey, menuGrey, menuGrey),
      heartbeat(loggedIn, heartbeatMs)
{
    juce::Path triangle;
    triangle.addTriangle(15.0f, 15.0f, 35.0f, 15.0f, 25.0f, 35.0f);
    menuButton.setShape(triangle, false, true, true);
    menuButton.setMouseCursor(juce::MouseCursor::PointingHandCursor);
    menuButton.addListener(this);
    addAndMakeVisible(menuButton);
    // Started last, so the thread begins on a fully set up portrait.
    heartbeat.startThread();
}

Portrait::~Portrait()
{
    // -1 waits without a limit, so destruction blocks until both threads have left their run
    // methods.
    heartbeat.stopThread(-1);
    logoutThread.stopThread(-1);
}

void Portrait::setLoggedIn(bool shouldBeLoggedIn)
{
    loggedIn = shouldBeLoggedIn;
    repaint();
}

void Portrait::paint(juce::Graphics& g)
{
    // The picture's 50 x 50 top-left area, drawn as a 30 x 30 square.
    const auto& image = loggedIn ? portraitImage : greyPortraitImage;
    g.drawImage(image, 19, 10, 30, 30, 0, 0, 50, 50);
}

void Portrait::resized()
{
    menuButton.setBounds(65, 15, 20, 20);
}

juce::PopupMenu Portrait::accountMenu(bool loggedIn)
{
    juce::PopupMenu menu;
    const auto add = [&menu](int id, const char* text)
    { menu.addItem(id, juce::String::fromUTF8(text)); };
    if (loggedIn)
    {
        add(userInfo, "个人资料");
        add(userRegister, "注册账号");
        add(modifyPassword, "修改密码");
        add(recharge, "充值");
        add(logout, "退出");
    }
    else
    {
        add(userRegister, "注册账号");
        add(retrievePassword, "找回密码");
        add(login, "登录");
    }
    return menu;
}

void Portrait::buttonClicked(juce::Button*)
{
    // The button's rectangle moved down by its own height: y 15..34 becomes 35..54 in the
    // portrait's coordinates, which leaves the button outside the target area.
    const auto area = menuButton.getScreenBounds().translated(0, 20);
    // The menu outlives this call and the portrait may be deleted meanwhile; the pointer then
    // reads null and the choice is dropped.
    juce::Component::SafePointer<Portrait> self(this);
    accountMenu(loggedIn).showMenuAsync(juce::PopupMenu::Options().withTargetScreenArea(area),
                                        [self](int id)
                                        {
                                            if (self != nullptr)
                                                self->handleMenuResult(id);
                                        });
}

void Portrait::handleMenuResult(int id)
{
    switch (id)
    {
    case logout:
        // The request runs in the background; the portrait turns grey at once, without waiting for
        // the answer.
        logoutThread.startThread();
        setLoggedIn(false);
        break;
    case userInfo:
    case userRegister:
    case login:
    case recharge:
    case modifyPassword:
    case retrievePassword:
        if (openAccountDialog)
            openAccountDialog(static_cast<MenuId>(id));
        break;
    default:
        break;
    }
}
