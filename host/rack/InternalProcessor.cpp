/*
 * Turns an identifier and two flags into a processor's description and its bus layout. The two are
 * worked out separately from the same flags and must agree: two outputs, and two inputs unless it
 * is a generator.
 */
#include "rack/InternalProcessor.h"

namespace sonaro
{

juce::PluginDescription InternalProcessor::describe(const juce::String& identifier, bool isGenerator,
                                                    bool acceptsMidi)
{
    juce::PluginDescription d;
    // Without a colon the whole text is the name and the rest is empty: "Reverb" gives the name
    // "Reverb" and the file "Reverb:", while "A:b" gives "A" and "A:b".
    d.name = identifier.upToFirstOccurrenceOf(":", false, false);
    d.descriptiveName = d.name;
    d.pluginFormatName = "Internal";
    d.category = isGenerator ? (acceptsMidi ? "Synth" : "Generator") : "Effect";
    d.manufacturerName = "ROLI Ltd.";
    d.version = "1.0.0";
    d.fileOrIdentifier = d.name + ":" + identifier.fromFirstOccurrenceOf(":", false, false);
    // Renaming a processor changes its id, as both ids are the hash of the name.
    d.uniqueId = d.deprecatedUid = d.name.hashCode();
    d.isInstrument = acceptsMidi && isGenerator;
    d.numInputChannels = isGenerator ? 0 : 2;
    d.numOutputChannels = 2;
    return d;
}

juce::AudioProcessor::BusesProperties InternalProcessor::busesFor(bool isGenerator)
{
    auto buses = BusesProperties().withOutput("Output", juce::AudioChannelSet::stereo());
    if (!isGenerator)
        buses = buses.withInput("Input", juce::AudioChannelSet::stereo());
    return buses;
}

InternalProcessor::InternalProcessor(const juce::String& identifier, bool isGenerator, bool acceptsMidi)
    : juce::AudioPluginInstance(busesFor(isGenerator)),
      description(describe(identifier, isGenerator, acceptsMidi))
{
}

} // namespace sonaro
