/*
 * Lists the rack's built-in types once, in the constructor, and makes processors from a
 * description's name. That name links the two halves: what the constructor lists must equal a
 * string that create() compares. JUCE's callback entry point uses the same static function.
 */
#include "rack/InternalPluginFormat.h"

#include "rack/ReverbFilter.h"
#include "rack/SineWaveSynth.h"

namespace sonaro
{

namespace
{
using IOProcessor = juce::AudioProcessorGraph::AudioGraphIOProcessor;

juce::PluginDescription describeIO(IOProcessor::IODeviceType type)
{
    juce::PluginDescription d;
    IOProcessor(type).fillInPluginDescription(d);
    return d;
}

} // namespace

// The order is relied on by position: the background menu numbers these types from 1, and a test
// takes index 3 as the reverb.
InternalPluginFormat::InternalPluginFormat()
{
    types.add(describeIO(IOProcessor::audioInputNode));
    types.add(describeIO(IOProcessor::audioOutputNode));
    types.add(describeIO(IOProcessor::midiInputNode));
    types.add(InternalProcessor::describe(ReverbFilter::identifier, false, false));
    types.add(InternalProcessor::describe(SineWaveSynth::identifier, true, true));
}

// Of the description, just the name is read. An identifier with a colon would not match here,
// since describe() cuts the listed name at the first one.
std::unique_ptr<juce::AudioPluginInstance> InternalPluginFormat::create(const juce::PluginDescription& description,
                                                                         juce::String& error)
{
    const juce::String& name = description.name;
    std::unique_ptr<juce::AudioPluginInstance> processor;
    if (name == "Audio Input")
        processor = std::make_unique<IOProcessor>(IOProcessor::audioInputNode);
    else if (name == "Audio Output")
        processor = std::make_unique<IOProcessor>(IOProcessor::audioOutputNode);
    else if (name == "MIDI Input")
        processor = std::make_unique<IOProcessor>(IOProcessor::midiInputNode);
    else if (name == ReverbFilter::identifier)
        processor = std::make_unique<ReverbFilter>();
    else if (name == SineWaveSynth::identifier)
        processor = std::make_unique<SineWaveSynth>();

    if (processor == nullptr)
    {
        error = "Invalid internal filter name";
        return nullptr;
    }
    return processor;
}

// The callback runs before this returns; on failure it gets null and the error text.
void InternalPluginFormat::createPluginInstance(const juce::PluginDescription& description, double,
                                                int, PluginCreationCallback callback)
{
    juce::String error;
    auto instance = create(description, error);
    callback(std::move(instance), error);
}

} // namespace sonaro
