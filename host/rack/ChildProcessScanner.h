#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace sonaro
{

/** Scans each plug-in file in a child process of ours (the scanner
    executable, tools/PluginScanTool.cpp), so a plug-in that crashes or hangs
    while it is loaded takes only the child with it. The child writes what it
    found into a result file and exits; a child that dies, hangs past the time
    limit or finds no plug-in in the file leaves no result, and the list puts
    the file on its blacklist at once.

    Runs on the scanning thread (KnownPluginList's custom scanner). */
class ChildProcessScanner : public juce::KnownPluginList::CustomScanner
{
public:
    static constexpr int defaultTimeLimitMs = 20000;

    explicit ChildProcessScanner(juce::File scannerExecutable, int timeLimitMs = defaultTimeLimitMs);

    bool findPluginTypesFor(juce::AudioPluginFormat& format, juce::OwnedArray<juce::PluginDescription>& result,
                            const juce::String& fileOrIdentifier) override;

    /** What the child does: loads the file with the format and writes the
        types it holds to resultFile. Returns the process's exit code. */
    static int scanInThisProcess(juce::AudioPluginFormat& format, const juce::String& fileOrIdentifier,
                                 const juce::File& resultFile);

private:
    const juce::File executable;
    const int timeLimitMs;
};

} // namespace sonaro
