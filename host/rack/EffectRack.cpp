#include "rack/EffectRack.h"

namespace sonaro
{

namespace
{
juce::AudioPluginFormatManager& withRackFormats(juce::AudioPluginFormatManager& formats)
{
    formats.addDefaultFormats();
    formats.addFormat(new InternalPluginFormat());
    return formats;
}
} // namespace

EffectRack::EffectRack(juce::File pluginFolder, juce::ApplicationProperties* properties, bool doublePrecision)
    : filterGraph(withRackFormats(formatManager), std::move(pluginFolder), properties),
      player(doublePrecision)
{
    player.setProcessor(&filterGraph.graph);
}

EffectRack::~EffectRack()
{
    player.setProcessor(nullptr);
}

bool EffectRack::loadEffect(const juce::File& file)
{
    return file.existsAsFile() && filterGraph.loadDocument(file).wasOk();
}

} // namespace sonaro
