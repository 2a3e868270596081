#pragma once

#include "rack/bridge/BridgeBlock.h"
#include "rack/bridge/BridgeChannel.h"
#include "rack/bridge/BridgeWire.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <mutex>
#include <thread>

namespace sonaro::bridge
{

/** The bridge's work for one plug-in: loads it with JUCE's VST 2 format,
    answers the host's socket on one thread ("bridge control", every call on
    the plug-in made on the message thread) and serves the shared block's audio
    on another ("bridge audio"). The editor is a window of its own. When the
    host says quit or its socket ends, the process ends at once. */
class BridgeServer : private juce::AudioProcessorParameter::Listener
{
public:
    BridgeServer(SharedBlock& block, int socket, juce::String pluginFile);
    ~BridgeServer() override;

    /** Message thread: loads the plug-in and starts both threads. */
    void start();

private:
    class EditorWindow;

    void load();
    void controlLoop();
    void audioLoop();
    void handle(const Message& message);
    void reply(std::uint32_t id, const juce::MemoryBlock& payload);
    void onMessageThread(std::function<void()> job);
    PluginState describe() const;
    ParameterValues values() const;
    void showEditor();
    void hideEditor();

    void parameterValueChanged(int index, float value) override;
    void parameterGestureChanged(int, bool) override {}

    SharedBlock& block;
    const int socket;
    const juce::String pluginFile;
    juce::String loadError;
    juce::VSTPluginFormat format;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<EditorWindow> editor;
    std::mutex writeLock;
    std::mutex prepareLock; // prepare and release against the audio thread
    bool prepared = false;
    std::thread control, audio;
};

} // namespace sonaro::bridge
