#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace sonaro
{

/** The rack's built-in plug-in format "Internal": the graph's audio input,
    audio output and MIDI input nodes, "Reverb" and "Sine Wave Synth", in
    that order. It creates an instance by the description's name; any other
    name fails with "Invalid internal filter name". Nothing to scan. */
class InternalPluginFormat : public juce::AudioPluginFormat
{
public:
    static constexpr const char* formatName = "Internal";

    InternalPluginFormat();

    /** The built-in types in the format's order. */
    const juce::Array<juce::PluginDescription>& getAllTypes() const { return types; }

    /** An instance by name, on the calling thread; null and the error text otherwise. */
    static std::unique_ptr<juce::AudioPluginInstance> create(const juce::PluginDescription& description,
                                                              juce::String& error);

    juce::String getName() const override { return formatName; }
    bool fileMightContainThisPluginType(const juce::String&) override { return true; }
    juce::FileSearchPath getDefaultLocationsToSearch() override { return {}; }
    bool canScanForPlugins() const override { return false; }
    bool isTrivialToScan() const override { return true; }
    void findAllTypesForFile(juce::OwnedArray<juce::PluginDescription>&, const juce::String&) override {}
    bool doesPluginStillExist(const juce::PluginDescription&) override { return true; }
    juce::String getNameOfPluginFromIdentifier(const juce::String& fileOrIdentifier) override
    {
        return fileOrIdentifier;
    }
    bool pluginNeedsRescanning(const juce::PluginDescription&) override { return false; }
    juce::StringArray searchPathsForPlugins(const juce::FileSearchPath&, bool, bool) override { return {}; }
    bool requiresUnblockedMessageThreadDuringCreation(const juce::PluginDescription&) const override
    {
        return false;
    }

private:
    void createPluginInstance(const juce::PluginDescription& description, double sampleRate,
                              int blockSize, PluginCreationCallback callback) override;

    juce::Array<juce::PluginDescription> types;
};

} // namespace sonaro
