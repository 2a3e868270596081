#pragma once

#include "cloud/DownloadItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** One download in the list (140 x 50): the kind icon, the display name, and
    "正在下载,稍等..." while downloading or else the success or fail icon; a
    white frame while the mouse is over it; a tooltip with name, kind,
    status, category and id. Message thread. */
class DownCell : public juce::Component, public juce::SettableTooltipClient
{
public:
    struct Images
    {
        juce::Image effectIcon, soundIcon, successIcon, failIcon;
    };

    DownCell(const DownloadItem& item, const Images& images);

    static juce::String tooltipFor(const DownloadItem& item);

    const DownloadItem& getItem() const { return item; }

    void paint(juce::Graphics& g) override;
    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;

private:
    DownloadItem item;
    juce::String displayName, kindText, statusText;
    const Images& images;
    bool hovered = false;
};
