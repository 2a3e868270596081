/*
 * Chooses for each VST 2 instance whether JUCE hosts it in this process or a bridge process does,
 * and passes the outcome to the caller's callback. The choice rests on the plug-in's file name and
 * on whether the bridge program exists on disk.
 */
#include "rack/bridge/BridgedVSTFormat.h"

#include "rack/bridge/BridgedPluginInstance.h"

namespace sonaro
{

BridgedVSTFormat::BridgedVSTFormat(juce::File program, PluginFailures* f)
    : bridgeProgram(std::move(program)), failures(f)
{
}

bool BridgedVSTFormat::runsInProcess(const juce::PluginDescription& description) const
{
    const auto fileName = juce::File::createFileWithoutCheckingPath(description.fileOrIdentifier).getFileName();
    // Case is ignored, so "/x/RESONAUT.SO" matches the default entry. The disk is checked on each
    // call, so the answer can change while the program runs.
    return inProcess.contains(fileName, true) || !bridgeProgram.existsAsFile();
}

void BridgedVSTFormat::findAllTypesForFile(juce::OwnedArray<juce::PluginDescription>& results,
                                           const juce::String& fileOrIdentifier)
{
    inProcessFormat.findAllTypesForFile(results, fileOrIdentifier);
}

void BridgedVSTFormat::createPluginInstance(const juce::PluginDescription& description, double sampleRate,
                                            int blockSize, PluginCreationCallback callback)
{
    juce::String error;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    if (runsInProcess(description))
        instance = inProcessFormat.createInstanceFromDescription(description, sampleRate, blockSize, error);
    else
        instance = BridgedPluginInstance::create(description, bridgeProgram, failures, error);
    // Called before this method returns, with whatever instance and error text the chosen branch
    // left.
    callback(std::move(instance), error);
}

} // namespace sonaro
