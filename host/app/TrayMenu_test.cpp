/*
 * Checks the tray menu's items and the effect of each result id without a tray icon or an open
 * menu. Quits are counted by a callback, and the window is a plain component.
 */
#include "app/TrayMenu.h"

#include <gtest/gtest.h>

TEST(TrayMenu, OffersShowMainWindowThenQuitWithTheirIds)
{
    const auto menu = sonaro::TrayMenu::build();
    std::vector<std::pair<int, juce::String>> items;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        items.emplace_back(it.getItem().itemID, it.getItem().text);
    const std::vector<std::pair<int, juce::String>> expected{
        {3, juce::String::fromUTF8("显示主界面")}, {2, juce::String::fromUTF8("退出")}};
    EXPECT_EQ(items, expected);
}

TEST(TrayMenu, ResultsQuitShowTheHiddenWindowOrDoNothing)
{
    struct Case
    {
        int result;
        bool windowVisibleBefore;
        int expectedQuits;
        bool expectedVisibleAfter;
    };
    // Ids 1 and 4 lie just outside the two real ones, 2 and 3. Each row sets the visibility
    // beforehand, so both an unwanted show and an unwanted hide would be caught.
    const Case cases[] = {
        {2, false, 1, false}, // quitting while hidden does not show the window
        {2, true, 1, true},   {3, false, 0, true},
        {3, true, 0, true},   {0, false, 0, false}, // dismissed
        {1, false, 0, false}, {4, true, 0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.result);
        // Never put on the desktop, so isVisible() reports just the flag that setVisible() sets.
        juce::Component window;
        window.setVisible(c.windowVisibleBefore);
        int quits = 0;
        sonaro::TrayMenu::handleResult(c.result, &window, [&] { ++quits; });
        EXPECT_EQ(quits, c.expectedQuits);
        EXPECT_EQ(window.isVisible(), c.expectedVisibleAfter);
    }
}

TEST(TrayMenu, AMainWindowThatIsGoneIsLeftAlone)
{
    int quits = 0;
    // Showing a null window must neither crash nor quit; only the next call, with id 2, raises the
    // count to 1.
    sonaro::TrayMenu::handleResult(3, nullptr, [&] { ++quits; });
    sonaro::TrayMenu::handleResult(2, nullptr, [&] { ++quits; });
    EXPECT_EQ(quits, 1);
}
