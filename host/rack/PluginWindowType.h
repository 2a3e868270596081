#pragma once

#include <juce_core/juce_core.h>

namespace sonaro
{

/** The kinds of window a rack node can show, in the order the effect file
    lists their properties: the plug-in's own editor, JUCE's generic editor,
    the program list, the bus configuration. */
enum class PluginWindowType
{
    Normal,
    Generic,
    Programs,
    IO,
};

inline constexpr int pluginWindowTypeCount = 4;

inline juce::String pluginWindowTypeName(PluginWindowType type)
{
    switch (type)
    {
        case PluginWindowType::Normal: return "Normal";
        case PluginWindowType::Generic: return "Generic";
        case PluginWindowType::Programs: return "Programs";
        case PluginWindowType::IO: return "IO";
    }
    return {};
}

/** The node properties (and effect-file attributes) of a window type. */
inline juce::Identifier lastXProperty(PluginWindowType type) { return "uiLastX_" + pluginWindowTypeName(type); }
inline juce::Identifier lastYProperty(PluginWindowType type) { return "uiLastY_" + pluginWindowTypeName(type); }
inline juce::Identifier openProperty(PluginWindowType type) { return "uiopen_" + pluginWindowTypeName(type); }

} // namespace sonaro
