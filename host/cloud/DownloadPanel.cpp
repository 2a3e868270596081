#include "cloud/DownloadPanel.h"

DownloadPanel::DownloadPanel(juce::MessageListener& noticeListener_)
    : noticeListener(noticeListener_)
{
    setName("DownloadPanel");
}

void DownloadPanel::requestDownload(int, const juce::String&, const juce::String&) {}

void DownloadPanel::paint(juce::Graphics& g)
{
    g.setColour(findColour(juce::Label::textColourId));
    g.setFont(20.0f);
    g.drawText(getName(), getLocalBounds(), juce::Justification::centred);
}
