#pragma once

#include "settings/EmbeddedWindowPanel.h"

/** The forum page of the right panel: four buttons in a row at the top
    ("后退", "前进", "刷新", "在浏览器中打开") and below them the place of the
    news browser window (23 pixels down from the top, 3 in from the right and
    2 from the bottom). Message thread. */
class NewsPanel : public EmbeddedWindowPanel, private juce::Button::Listener
{
public:
    NewsPanel();
    ~NewsPanel() override;

    juce::TextButton& getBackButton() { return backButton; }
    juce::TextButton& getForwardButton() { return forwardButton; }
    juce::TextButton& getReloadButton() { return reloadButton; }
    juce::TextButton& getOpenInBrowserButton() { return openInBrowserButton; }

    /** Where "在浏览器中打开" sends the forum address (the user's default browser). */
    std::function<void(const juce::URL&)> openInSystemBrowser;

    void resized() override;

private:
    void buttonClicked(juce::Button* button) override;

    juce::TextButton backButton, forwardButton, reloadButton, openInBrowserButton;
};
