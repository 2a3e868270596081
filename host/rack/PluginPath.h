#pragma once

#include <juce_core/juce_core.h>

namespace sonaro
{

/** Where an effect file's VST plug-in is looked for: only the file name of
    the stored path counts, under the program's plug-in folder, whatever
    folder (or system: "C:\...\x.dll") the file was saved on. A Windows name
    "x.dll" finds "x.dll" when it is there, else the Linux build "x.so". */
class PluginPath
{
public:
    static juce::File inPluginFolder(const juce::String& storedPath, const juce::File& pluginFolder);
};

} // namespace sonaro
