#pragma once

#include "rack/FilterGraph.h"
#include "rack/InternalPluginFormat.h"

#include <juce_audio_utils/juce_audio_utils.h>

namespace sonaro
{

/** The rack's model: the plug-in formats (JUCE's defaults, VST first, then
    the built-in format), the current effect and the processor player that
    runs it. The engine registers processorPlayer() as its device manager's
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
    FilterGraph& graph() { return filterGraph; }
    juce::AudioProcessorPlayer& processorPlayer() { return player; }

    /** Loads an effect file quietly, as start-up and the library do. */
    bool loadEffect(const juce::File& file);

private:
    juce::AudioPluginFormatManager formatManager;
    FilterGraph filterGraph;
    juce::AudioProcessorPlayer player;
};

} // namespace sonaro
