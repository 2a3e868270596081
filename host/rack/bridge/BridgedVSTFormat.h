#pragma once

#include "rack/bridge/PluginFailures.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace sonaro
{

/** JUCE's VST 2 format, except that each instance runs in a bridge process
    of its own (BridgedPluginInstance) unless its file is named to run in this
    process. Its name is "VST", as the plug-in lists and effect files know it;
    scanning is JUCE's. Without the bridge program, instances run in process. */
class BridgedVSTFormat final : public juce::VSTPluginFormat
{
public:
    /** failures: may be null. */
    BridgedVSTFormat(juce::File bridgeProgram, PluginFailures* failures);

    /** Plug-in file names (without folder, any case) that run in this process. */
    void setInProcess(juce::StringArray fileNames) { inProcess = std::move(fileNames); }
    const juce::StringArray& getInProcess() const { return inProcess; }
    bool runsInProcess(const juce::PluginDescription& description) const;

    const juce::File& getBridgeProgram() const { return bridgeProgram; }

    /** JUCE's scan of the file in this process (the rack's scans run in a child
        process of their own, ChildProcessScanner). */
    void findAllTypesForFile(juce::OwnedArray<juce::PluginDescription>& results,
                             const juce::String& fileOrIdentifier) override;

    /** Our own plug-in, which runs in process by default. */
    static constexpr const char* ownPluginFile = "Resonaut.so";

private:
    void createPluginInstance(const juce::PluginDescription& description, double sampleRate, int blockSize,
                              PluginCreationCallback callback) override;

    const juce::File bridgeProgram;
    PluginFailures* const failures;
    juce::StringArray inProcess{ownPluginFile};
    juce::VSTPluginFormat inProcessFormat;
};

} // namespace sonaro
