/*
 * Cuts a stored plug-in path down to its last name and looks that up in a given folder, and finds
 * that folder by climbing from an effect file.
 */
#include "rack/PluginPath.h"

namespace sonaro
{

juce::File PluginPath::inPluginFolder(const juce::String& storedPath, const juce::File& pluginFolder)
{
    // Both separators end a folder name: files made on Windows use "\".
    const int lastSeparator = juce::jmax(storedPath.lastIndexOfChar('/'), storedPath.lastIndexOfChar('\\'));
    // Without a separator lastSeparator is -1, so the substring starts at 0 and keeps the whole
    // text.
    const juce::String name = storedPath.substring(lastSeparator + 1);
    if (name.isEmpty() || name == "." || name == "..")
        return pluginFolder.getChildFile("_"); // names nothing there
    const juce::File file = pluginFolder.getChildFile(name);
    if (!file.existsAsFile() && name.endsWithIgnoreCase(".dll"))
    {
        // Dropping four characters removes the extension in whatever case it was matched:
        // "Linux.DLL" gives "Linux.so".
        const juce::File linuxBuild = pluginFolder.getChildFile(name.dropLastCharacters(4) + ".so");
        if (linuxBuild.existsAsFile())
            return linuxBuild;
    }
    return file;
}

juce::File PluginPath::forEffectFile(const juce::File& effectFile)
{
    // A root folder is its own parent, which ends the climb; of several folders named "effect" the
    // innermost wins.
    for (auto folder = effectFile.getParentDirectory(); folder != folder.getParentDirectory();
         folder = folder.getParentDirectory())
        if (folder.getFileName() == "effect")
            return folder.getSiblingFile("vst");
    return {};
}

} // namespace sonaro
