#pragma once

#include "cloud/DownCellList.h"
#include "cloud/DownloadItem.h"
#include "cloud/DownloadPrompts.h"
#include "cloud/DownloadWorker.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The download-box page of the right panel: the list of downloads in a
    viewport, the queue, and "download-thread", which takes one queued item
    at a time (looking every 50 ms) and reports its end to the panel with
    code 36. Notices (code 35) go to the notice listener. The list and its
    record "setting/down-record.xml" are read when the panel is built.

    Message thread, except run(); the queue has its own lock, the list its. */
class DownloadPanel : public juce::Component, public juce::Thread, public juce::MessageListener
{
public:
    /** The program folder's record, libraries and pictures; the real dialogs. */
    explicit DownloadPanel(juce::MessageListener& noticeListener);
    DownloadPanel(juce::MessageListener& noticeListener, const juce::File& programFolder,
                  std::unique_ptr<DownloadPrompts> prompts);
    ~DownloadPanel() override;

    /** A download asked for by a web page (message thread); kind 1 sound, 2 effect,
        anything else is ignored. */
    void requestDownload(int kind, const juce::String& name, const juce::String& contentPrefix);

    void handleMessage(const juce::Message& message) override;
    void run() override;

    DownCellList& getList() { return list; }
    int queueLength() const;

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void notice(const juce::String& text);
    void layOutList();

    juce::MessageListener& noticeListener;
    juce::File program;
    std::unique_ptr<DownloadPrompts> prompts;
    DownloadWorker worker;
    DownCellList list;
    juce::Viewport viewport;
    juce::CriticalSection queueLock;
    juce::Array<DownloadItem> queue; ///< guarded by queueLock
};
