#include "rack/PluginFolderScan.h"

#include "settings/DamagedFile.h"
#include "settings/WholeTextFile.h"
#include "settings/XmlText.h"

namespace sonaro
{
namespace
{
/** Far above a list of every plug-in a machine could hold. */
constexpr std::int64_t maxListFileBytes = 64 * 1024 * 1024;
} // namespace

void PluginFolderScan::run(juce::KnownPluginList& list, juce::AudioPluginFormat& format, const Paths& paths)
{
    {
        juce::PluginDirectoryScanner scanner(list, format, juce::FileSearchPath(paths.pluginFolder.getFullPathName()),
                                             false, paths.deadMansPedal, false);
        juce::String name;
        while (scanner.scanNextFile(true, name))
        {
        }
    }

    for (const auto& type : list.getTypes())
        if (!juce::File::createFileWithoutCheckingPath(type.fileOrIdentifier).exists())
            list.removeType(type);

    list.sort(juce::KnownPluginList::sortByInfoUpdateTime, true);
    writeList(list, paths.listFile);
}

bool PluginFolderScan::readList(juce::KnownPluginList& list, const juce::File& listFile)
{
    list.clear();
    list.clearBlacklistedFiles();
    if (!listFile.existsAsFile() || listFile.getSize() == 0)
        return false;
    const auto text = readTextFile(listFile, maxListFileBytes);
    auto xml = text ? parseXml(*text) : nullptr;
    // A damaged list keeps its bytes beside it (the crash list in it among them)
    // before a scan writes a new one; what JUCE could still read is used.
    if (xml == nullptr || !xml->hasTagName("KNOWNPLUGINS") || !endsWithRootClosingTag(*text))
        keepDamagedFile(listFile);
    if (xml == nullptr || !xml->hasTagName("KNOWNPLUGINS"))
        return false;
    list.recreateFromXml(*xml);
    list.sort(juce::KnownPluginList::sortByInfoUpdateTime, true);
    // JUCE's reader takes a cut-off document for a whole one; a list that
    // names nothing at all is scanned again (cheap: the folder is empty).
    return list.getNumTypes() > 0 || !list.getBlacklistedFiles().isEmpty();
}

bool PluginFolderScan::writeList(const juce::KnownPluginList& list, const juce::File& listFile)
{
    const auto xml = list.createXml();
    return xml != nullptr && replaceTextFile(listFile, xml->toString());
}

} // namespace sonaro
