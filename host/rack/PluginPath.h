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

    /** The program's plug-in folder for an effect file of its effect library: "vst"
        beside the library folder "effect" that holds the file, however deep in
        category folders ("P/effect/default.efx" and "P/effect/人声/x.efx" both give
        "P/vst"). juce::File() when the file lies in no folder named "effect". */
    static juce::File forEffectFile(const juce::File& effectFile);
};

} // namespace sonaro
