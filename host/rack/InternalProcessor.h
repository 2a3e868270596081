#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace sonaro
{

/** Base of the rack's built-in processors: stereo out, stereo in unless a
    generator, no editor, no programs, no state. Each is described from an
    identifier text ("name" or "name:rest") as the built-in format lists it. */
class InternalProcessor : public juce::AudioPluginInstance
{
public:
    InternalProcessor(const juce::String& identifier, bool isGenerator, bool acceptsMidi);

    /** The description of a built-in processor with this identifier. */
    static juce::PluginDescription describe(const juce::String& identifier, bool isGenerator,
                                            bool acceptsMidi);

    const juce::String getName() const override { return description.name; }
    void fillInPluginDescription(juce::PluginDescription& d) const override { d = description; }

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return description.isInstrument; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock&) override {}
    void setStateInformation(const void*, int) override {}

private:
    static BusesProperties busesFor(bool isGenerator);

    const juce::PluginDescription description;
};

} // namespace sonaro
