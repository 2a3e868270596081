#pragma once

#include "rack/PluginFolderScan.h"
#include "rack/RackPrompts.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace sonaro
{

/** The rack page's plug-in list (left column): "重新扫描", "导入VST插件...",
    "VST插件列表:" and the rack list's types, which can be dragged onto the
    rack editor. The scan runs on "scan plin thread", each file in a child
    process (ChildProcessScanner); the thread posts message 38 back here when
    it is done. Built on the message thread with the rack's document. */
class plugin_list : public juce::Component, public juce::MessageListener, public juce::DragAndDropContainer
{
public:
    struct Setup
    {
        PluginFolderScan::Paths paths;
        juce::File scannerExecutable;
        int scanTimeLimitMs = 20000;
    };

    /** list: the rack list, not owned. Reads setting/plugin-list.xml and
        starts a scan when it is missing or unreadable. */
    plugin_list(juce::KnownPluginList& list, Setup setup, RackPrompts& prompts);
    ~plugin_list() override;

    void rescan();
    void importPlugins();
    bool isScanning() const { return scanning; }
    juce::AudioPluginFormatManager& formats() { return formatManager; }

    /** The type shown in a 1-based row (the drag description's numbers). */
    std::optional<juce::PluginDescription> typeForRow(int row) const;

    juce::TextButton rescanButton, importButton;
    juce::Label title;
    juce::ListBox listBox;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void handleMessage(const juce::Message& message) override;

private:
    class Model;
    class ScanThread;

    juce::KnownPluginList& list;
    const Setup setup;
    RackPrompts& prompts;
    juce::AudioPluginFormatManager formatManager;
    std::unique_ptr<Model> model;
    std::unique_ptr<ScanThread> thread;
    std::atomic<bool> scanning{false};
};

} // namespace sonaro
