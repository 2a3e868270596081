/*
 * Holds both sides of an out-of-process plug-in scan, which meet in an XML result file. The parent
 * side, findPluginTypesFor(), starts the scanner executable with the format name, the plug-in and
 * the path of that file, polls until the child ends, then reads the descriptions back. The child
 * side, scanInThisProcess(), loads the plug-in and writes the file. The parent judges success by
 * the file's contents and does not look at the exit code.
 */
#include "rack/ChildProcessScanner.h"

#include "settings/XmlText.h"

namespace sonaro
{
namespace
{
/** The descriptions of one plug-in file's plug-ins: far below this. */
constexpr std::int64_t maxResultFileBytes = 16 * 1024 * 1024;
} // namespace

ChildProcessScanner::ChildProcessScanner(juce::File scannerExecutable, int limitMs)
    : executable(std::move(scannerExecutable)), timeLimitMs(limitMs)
{
}

bool ChildProcessScanner::findPluginTypesFor(juce::AudioPluginFormat& format,
                                             juce::OwnedArray<juce::PluginDescription>& result,
                                             const juce::String& fileOrIdentifier)
{
    // Names a file that does not exist yet; its destructor deletes whatever the child left there,
    // on every return path.
    const juce::TemporaryFile resultFile(".xml");
    juce::ChildProcess child;
    // No pipes: what a plug-in prints cannot block the child or mislead us.
    if (!child.start(juce::StringArray{executable.getFullPathName(), format.getName(), fileOrIdentifier,
                                       resultFile.getFile().getFullPathName()},
                     0))
        return false;

    const auto deadline = juce::Time::getMillisecondCounter() + juce::uint32(timeLimitMs);
    while (child.isRunning())
    {
        if (shouldExit() || juce::Time::getMillisecondCounter() > deadline)
        {
            // The short wait after the kill lets the child end before its result file is deleted.
            child.kill();
            child.waitForProcessToFinish(1000);
            return false;
        }
        // Returns early when the child ends, and otherwise bounds the delay in noticing
        // shouldExit() to about 20 ms.
        child.waitForProcessToFinish(20);
    }

    const auto xml = readXmlFile(resultFile.getFile(), maxResultFileBytes);
    if (xml == nullptr || !xml->hasTagName("PLUGINS"))
        return false;
    for (auto* e : xml->getChildIterator())
    {
        auto description = std::make_unique<juce::PluginDescription>();
        // Elements that do not parse, or that describe a plug-in of another format, are skipped
        // without failing the scan.
        if (description->loadFromXml(*e) && description->pluginFormatName == format.getName())
            result.add(description.release());
    }
    // An empty list counts as a failure, just like a child that crashed.
    return !result.isEmpty();
}

// Returns 0 on success, 1 when the file holds no plug-in types and 2 when the result could not be
// written.
int ChildProcessScanner::scanInThisProcess(juce::AudioPluginFormat& format, const juce::String& fileOrIdentifier,
                                           const juce::File& resultFile)
{
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile(found, fileOrIdentifier);
    if (found.isEmpty())
        return 1;
    juce::XmlElement xml("PLUGINS");
    for (auto* description : found)
        xml.addChildElement(description->createXml().release());
    // Whole or not at all: the parent reads only a finished file.
    const juce::TemporaryFile temporary(resultFile);
    if (!xml.writeTo(temporary.getFile()) || !temporary.overwriteTargetFileWithTemporary())
        return 2;
    return 0;
}

} // namespace sonaro
