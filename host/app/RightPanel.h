#pragma once

#include "browser/NewsPanel.h"
#include "cloud/DownloadPanel.h"
#include "engine/VSTHostPanel.h"
#include "soundpad/AssistSoundPanel.h"
#include "studio/RecordStudioPanel.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** The right-hand page area of the main window: five pages filling the panel, exactly
    one visible. Page messages (codes 4, 5, 6, 7, 30) posted to it choose the page;
    everything here runs on the message thread. */
class RightPanel : public juce::Component, public juce::MessageListener
{
public:
    /** noticeListener is handed to the download box, which posts its notices there. */
    explicit RightPanel(juce::MessageListener& noticeListener);
    ~RightPanel() override;

    void resized() override;
    void handleMessage(const juce::Message& message) override;

    /** Hides every page, then shows the one the page message names; other codes change
        nothing. Returns whether the code named a page. */
    bool showPageFor(int messageCode);

    VSTHostPanel& getVSTHostPanel() { return vstHostPanel; }
    AssistSoundPanel& getAssistSoundPanel() { return assistSoundPanel; }
    RecordStudioPanel& getRecordStudioPanel() { return recordStudioPanel; }
    NewsPanel& getNewsPanel() { return newsPanel; }
    DownloadPanel& getDownloadPanel() { return downloadPanel; }

private:
    juce::Component* pageFor(int messageCode);

    // Built in this order; their constructors start the pages' worker threads.
    VSTHostPanel vstHostPanel;
    AssistSoundPanel assistSoundPanel;
    RecordStudioPanel recordStudioPanel;
    NewsPanel newsPanel;
    DownloadPanel downloadPanel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RightPanel)
};
