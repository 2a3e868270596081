#include "browser/NewsPanel.h"

#include "browser/BrowserEngine.h"
#include "browser/BrowserWindows.h"
#include "cloud/ServiceConfig.h"

NewsPanel::NewsPanel()
    : EmbeddedWindowPanel(BrowserWindows::news,
                          [](juce::Rectangle<int> panel) {
                              return juce::Rectangle<int>(0, 23, panel.getWidth() - 3,
                                                          panel.getHeight() - 25);
                          }),
      backButton(juce::String::fromUTF8("后退")),
      forwardButton(juce::String::fromUTF8("前进")),
      reloadButton(juce::String::fromUTF8("刷新")),
      openInBrowserButton(juce::String::fromUTF8("在浏览器中打开"))
{
    setName("NewsPanel");
    for (auto* button : {&backButton, &forwardButton, &reloadButton, &openInBrowserButton})
    {
        button->setConnectedEdges(juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
        button->addListener(this);
        addAndMakeVisible(button);
    }
    openInBrowserButton.setMouseCursor(juce::MouseCursor::PointingHandCursor);
    openInBrowserButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF008000));
    openInBrowserButton.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xFF008000));
    // xdg-open with the address as its own argument: JUCE's launch goes through a shell.
    openInSystemBrowser = [](const juce::URL& url) {
        juce::ChildProcess opener;
        opener.start(juce::StringArray{"xdg-open", url.toString(true)}, 0);
    };
}

NewsPanel::~NewsPanel()
{
    for (auto* button : {&backButton, &forwardButton, &reloadButton, &openInBrowserButton})
        button->removeListener(this);
}

void NewsPanel::resized()
{
    backButton.setBounds(0, 2, 60, 20);
    forwardButton.setBounds(backButton.getRight(), 2, 60, 20);
    reloadButton.setBounds(forwardButton.getRight(), 2, 60, 20);
    openInBrowserButton.setBounds(reloadButton.getRight(), 2, 150, 20);
    EmbeddedWindowPanel::resized();
}

void NewsPanel::buttonClicked(juce::Button* button)
{
    if (button == &backButton)
        newsGoBack();
    else if (button == &forwardButton)
        newsGoForward();
    else if (button == &reloadButton)
        newsReload();
    else if (button == &openInBrowserButton && openInSystemBrowser)
        openInSystemBrowser(juce::URL(ServiceConfig::get().forumAddress()));
}
