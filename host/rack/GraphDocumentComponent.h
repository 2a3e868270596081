#pragma once

#include "rack/EffectLibrary.h"
#include "rack/EffectRack.h"
#include "rack/GraphEditorPanel.h"
#include "rack/PluginWindows.h"
#include "rack/RackArt.h"
#include "rack/RackPrompts.h"
#include "rack/plugin_list.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace sonaro
{

/** Where the rack page finds its files: the program folder's "vst",
    "effect", "images", the list file, the crash guard and the scanner. */
struct RackFolders
{
    juce::File programFolder;

    juce::File vst() const { return programFolder.getChildFile("vst"); }
    juce::File effects() const { return programFolder.getChildFile("effect"); }
    juce::File images() const { return programFolder.getChildFile("images"); }
    juce::File defaultEffect() const { return effects().getChildFile("default.efx"); }
    PluginFolderScan::Paths scanPaths() const
    {
        return {vst(), programFolder.getChildFile("plugin_err.log"),
                programFolder.getChildFile("setting/plugin-list.xml")};
    }
    juce::File scanner() const { return programFolder.getChildFile("sonaro-plugin-scan"); }
};

/** The rack window's content: the effect graph with its processor player,
    the rack list with plug_in list, the graph editor, a status bar and the
    buttons "新建效果", "保存", "保存给他人使用". Message 3 goes down to the
    editor; message 37 (current effect name) goes up to the listener given.
    Message thread. */
class GraphDocumentComponent : public juce::Component, public juce::MessageListener, private juce::Timer
{
public:
    GraphDocumentComponent(const RackFolders& folders, juce::ApplicationProperties* properties,
                           RackPrompts& prompts, juce::MessageListener& up);
    ~GraphDocumentComponent() override;

    EffectRack& rack() { return effectRack; }
    FilterGraph& graph() { return effectRack.graph(); }
    GraphEditorPanel& editor() { return *graphPanel; }
    plugin_list& pluginList() { return *plugins; }
    juce::KnownPluginList& rackList() { return knownPlugins; }

    void newEffect();
    void save();
    void saveForOthers();

    juce::TextButton newButton, saveButton, saveForOthersButton;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void handleMessage(const juce::Message& message) override;

private:
    void timerCallback() override;

    const RackFolders folders;
    RackPrompts& prompts;
    juce::MessageListener& up;
    RackArt art;
    EffectRack effectRack;
    PluginWindows windows;
    juce::KnownPluginList knownPlugins;
    std::unique_ptr<plugin_list> plugins;
    std::unique_ptr<GraphEditorPanel> graphPanel;
    juce::Label statusBar;
};

} // namespace sonaro
