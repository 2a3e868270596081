#pragma once

#include "rack/FilterGraph.h"
#include "rack/InternalPluginFormat.h"
#include "rack/bridge/BridgedVSTFormat.h"
#include "rack/bridge/PluginFailures.h"

#include <juce_audio_utils/juce_audio_utils.h>

namespace sonaro
{

/** The rack's model: the plug-in formats (VST first, each third-party
    plug-in in a bridge process of its own, then the built-in format), the
    current effect, the processor player that runs it and the plug-ins that
    failed while it ran. The engine registers processorPlayer() as its device manager's
    audio callback; the player then turns each microphone block into the
    effect's output. Built and edited on the message thread. */
class EffectRack
{
public:
    /** pluginFolder: the program's "vst" folder. doublePrecision: the
        application property "doublePrecisionProcessing". */
    EffectRack(juce::File pluginFolder, juce::ApplicationProperties* properties = nullptr,
               bool doublePrecision = false);
    ~EffectRack();

    juce::AudioPluginFormatManager& formats() { return formatManager; }
    /** The VST format: which plug-ins run in this process. */
    BridgedVSTFormat& vstFormat() { return *vst; }
    /** Plug-ins whose bridge crashed or hung: plugin_err.log beside the plug-in folder. */
    PluginFailures& failures() { return pluginFailures; }
    FilterGraph& graph() { return filterGraph; }
    juce::AudioProcessorPlayer& processorPlayer() { return player; }

    /** Loads an effect file quietly, as start-up and the library do. */
    bool loadEffect(const juce::File& file);

    /** The bridge program for a plug-in folder: in the program folder above
        it, else beside this executable. */
    static juce::File bridgeProgramFor(const juce::File& pluginFolder);

private:
    PluginFailures pluginFailures;
    juce::AudioPluginFormatManager formatManager;
    BridgedVSTFormat* vst = nullptr;
    FilterGraph filterGraph;
    juce::AudioProcessorPlayer player;
};

} // namespace sonaro
