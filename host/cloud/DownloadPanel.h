#pragma once

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** The download-box page of the right panel.

    Shows only its name until the download manager is built in; download requests are
    accepted and ignored until then. */
class DownloadPanel : public juce::Component
{
public:
    /** noticeListener receives the download-box notices (the main component). */
    explicit DownloadPanel(juce::MessageListener& noticeListener);

    /** A download asked for by a web page (message thread); kind 1 sound, 2 effect. */
    void requestDownload(int kind, const juce::String& name, const juce::String& contentPrefix);

    void paint(juce::Graphics& g) override;

private:
    [[maybe_unused]] juce::MessageListener& noticeListener;
};
