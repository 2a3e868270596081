#include "browser/BrowserWindows.h"
#include "browser/NewsPanel.h"

#include <gtest/gtest.h>

TEST(BrowserPanels, EachPageWindowGoesToItsHandler)
{
    NewsPanel news;
    EXPECT_EQ(news.getWindowName(), "sonaro-news-wnd-89757");
    // Without a native window nothing is found, nothing is shown.
    news.setSize(400, 300);
    news.setVisible(true);
    EXPECT_EQ(news.getEmbeddedWindow(), 0u);
    // The online effect shop's window, which the engine page's tab holds.
    EXPECT_EQ(BrowserWindows::handlerFor("sonaro-downeffect-wnd-89757"), BrowserWindows::Handler::online);
    EXPECT_EQ(BrowserWindows::handlerFor(news.getWindowName()), BrowserWindows::Handler::news);
    EXPECT_EQ(BrowserWindows::handlerFor("recharge-dlg"), BrowserWindows::Handler::dialog);
}

TEST(BrowserPanels, NewsButtonsSitInOneRowAtTheTop)
{
    NewsPanel news;
    news.setSize(700, 500);
    EXPECT_EQ(news.getBackButton().getBounds(), juce::Rectangle<int>(0, 2, 60, 20));
    EXPECT_EQ(news.getForwardButton().getBounds(), juce::Rectangle<int>(60, 2, 60, 20));
    EXPECT_EQ(news.getReloadButton().getBounds(), juce::Rectangle<int>(120, 2, 60, 20));
    EXPECT_EQ(news.getOpenInBrowserButton().getBounds(), juce::Rectangle<int>(180, 2, 150, 20));
    EXPECT_EQ(news.getOpenInBrowserButton().findColour(juce::TextButton::buttonColourId),
              juce::Colour(0xFF008000));
}
