/*
 * Assembles formats, graph and player so that an effect file can be loaded and played.
 * Construction follows the members' order of declaration, which the initialisers rely on.
 */
#include "rack/EffectRack.h"

namespace sonaro
{

namespace
{
constexpr const char* bridgeProgramName = "sonaro-plugin-bridge";

// Called inside the initialiser list so that the formats are registered before the FilterGraph
// receives the manager.
juce::AudioPluginFormatManager& withRackFormats(juce::AudioPluginFormatManager& formats, BridgedVSTFormat*& vst,
                                                const juce::File& pluginFolder, PluginFailures& failures)
{
    vst = new BridgedVSTFormat(EffectRack::bridgeProgramFor(pluginFolder), &failures);
    // The manager takes ownership; vst stays a plain pointer, valid as long as the manager lives.
    formats.addFormat(vst);
    formats.addFormat(new InternalPluginFormat());
    return formats;
}
} // namespace

juce::File EffectRack::bridgeProgramFor(const juce::File& pluginFolder)
{
    // For /app/vst this looks for /app/sonaro-plugin-bridge.
    const auto inProgramFolder = pluginFolder.getParentDirectory().getChildFile(bridgeProgramName);
    if (inProgramFolder.existsAsFile())
        return inProgramFolder;
    return juce::File::getSpecialLocation(juce::File::currentExecutableFile).getSiblingFile(bridgeProgramName);
}

EffectRack::EffectRack(juce::File pluginFolder, juce::ApplicationProperties* properties, bool doublePrecision)
    : pluginFailures(pluginFolder.getParentDirectory().getChildFile("plugin_err.log")),
      filterGraph(withRackFormats(formatManager, vst, pluginFolder, pluginFailures), pluginFolder, properties),
      player(doublePrecision)
{
    player.setProcessor(&filterGraph.graph);
}

EffectRack::~EffectRack()
{
    // Detaches the graph so the player no longer runs it when the members are destroyed.
    player.setProcessor(nullptr);
}

bool EffectRack::loadEffect(const juce::File& file)
{
    return file.existsAsFile() && filterGraph.loadDocument(file).wasOk();
}

} // namespace sonaro
