/*
 * Takes download requests from the message thread, runs them one by one on its own thread and
 * shows their progress in the list. A request passes the prompts, goes into the list and its
 * record, and then into the queue; run hands it to the worker and posts the final status back,
 * where handleMessage updates the list. Only the queue is touched by both threads directly, under
 * queueLock; the cells stay with the message thread.
 */
#include "cloud/DownloadPanel.h"

#include "cloud/DownRecord.h"
#include "cloud/JuceDownloadPrompts.h"
#include "platform/DataPath.h"
#include "platform/ProgramFolder.h"
#include "settings/MyMessage.h"

namespace
{
constexpr int statusCode = 36;
constexpr int noticeCode = 35;
} // namespace

DownloadPanel::DownloadPanel(juce::MessageListener& noticeListener_)
    : DownloadPanel(noticeListener_, juce::File(sonaro::ProgramFolder::path()), nullptr)
{
    // The real prompts take the panel itself, so they can only be made once the other constructor
    // has finished; run never uses them, although its thread is already going.
    prompts = std::make_unique<JuceDownloadPrompts>(*this);
}

DownloadPanel::DownloadPanel(juce::MessageListener& noticeListener_,
                             const juce::File& programFolder,
                             std::unique_ptr<DownloadPrompts> prompts_)
    : Thread("download-thread"),
      noticeListener(noticeListener_),
      program(programFolder),
      prompts(std::move(prompts_)),
      worker(programFolder),
      list(programFolder.getChildFile("images"), programFolder.getChildFile("setting/down-record.xml"))
{
    setName("DownloadPanel");
    viewport.setViewedComponent(&list, false);
    viewport.setScrollBarsShown(true, false);
    addAndMakeVisible(viewport);
    startThread();

    // Told once the panel (and at start the window) is built and its prompts are set.
    if (list.getRecordRead().needsNotice())
    {
        const auto text = DownRecord::damagedNotice(list.getRecordFile(), list.getRecordRead());
        // The panel may be gone by the time the message loop gets to this call, and the pointer
        // then reads as null.
        juce::Component::SafePointer<DownloadPanel> self(this);
        juce::MessageManager::callAsync([self, text] {
            if (self != nullptr && self->prompts != nullptr)
                self->prompts->showMessage(text);
        });
    }
}

DownloadPanel::~DownloadPanel()
{
    // Waits without a time limit, so a download in progress is finished first; the thread uses the
    // worker and the queue, which are destroyed after this body.
    stopThread(-1);
}

void DownloadPanel::notice(const juce::String& text)
{
    noticeListener.postMessage(new MyMessage(noticeCode, 0, text));
}

void DownloadPanel::requestDownload(int kind, const juce::String& name,
                                    const juce::String& contentPrefix)
{
    if (kind != DownloadItem::sound && kind != DownloadItem::effect)
        return;
    const auto root = program.getChildFile(kind == DownloadItem::sound ? "sound" : "effect");
    auto item = DownloadItem::create(kind, name, contentPrefix);
    const auto cancelled = juce::String::fromUTF8("用户取消下载:") + name;

    const auto category = prompts != nullptr ? prompts->chooseCategory(kind, root) : std::nullopt;
    if (!category)
        return notice(cancelled);
    item.category = *category;

    // For the sound "pack/rain" in category "b" this is sound/b/rain.mp3.
    const auto existing = root.getChildFile(item.category)
                              .getChildFile(item.lastPathComponent() +
                                            (kind == DownloadItem::sound ? ".mp3" : ".efx"));
    if (existing.exists() && !prompts->confirmOverwrite(kind))
        return notice(cancelled);

    // The item enters the list before the queue, so the status that comes back finds an entry with
    // its id.
    list.insertAtTop(item);
    notice(juce::String::fromUTF8("新增下载:") + name);
    list.rebuildCells();
    layOutList();
    {
        const juce::ScopedLock guard(queueLock);
        queue.add(item);
    }
    repaint();
}

void DownloadPanel::handleMessage(const juce::Message& message)
{
    const auto* my = dynamic_cast<const MyMessage*>(&message);
    // The panel's own status messages are told apart by their code; text1 carries the item's id
    // and text2 its name.
    if (my == nullptr || my->code != statusCode)
        return;
    list.setStatus(my->text1, my->intValue);
    list.rebuildCells();
    notice(DownloadItem::statusText(my->intValue) + ":" + my->text2);
    layOutList();
    repaint();
}

int DownloadPanel::queueLength() const
{
    const juce::ScopedLock guard(queueLock);
    return queue.size();
}

void DownloadPanel::run()
{
    while (!threadShouldExit())
    {
        // Stopping the thread wakes this wait early.
        wait(50);
        DownloadItem item;
        {
            const juce::ScopedLock guard(queueLock);
            if (queue.isEmpty())
                continue;
            // The item is copied out and the lock released before the download, so new requests
            // aren't held up while it runs.
            item = queue.removeAndReturn(0);
        }
        if (item.kind != DownloadItem::sound && item.kind != DownloadItem::effect)
            continue;
        const int status = worker.download(item);
        // Posted, not called, because the list's cells may only be changed on the message thread.
        postMessage(new MyMessage(statusCode, status, item.id, item.name));
    }
}

void DownloadPanel::paint(juce::Graphics&) {}

void DownloadPanel::resized()
{
    viewport.setBounds(getLocalBounds());
    layOutList();
}

void DownloadPanel::layOutList()
{
    list.layOut(viewport.getMaximumVisibleWidth());
}
