#pragma once

#include <juce_core/juce_core.h>

namespace sonaro
{

/** The "提示" texts for a chosen effect that cannot run whole. */

/** An effect file that cannot be read: which file, why, and what can be done. */
juce::String unreadableEffectText(const juce::File& file, const juce::String& error);

/** Plug-ins an effect needs that could not be made (FilterGraph::getUnavailablePlugins):
    which, where they are looked for, and how to get them. Empty when there are none. */
juce::String unavailablePluginsText(const juce::String& effectName, const juce::StringArray& plugins,
                                    const juce::File& pluginFolder);

} // namespace sonaro
