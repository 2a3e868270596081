#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace sonaro
{

/** The rack list's scan of the program's plug-in folder and its stored form
    (setting/plugin-list.xml). The scan runs on "scan plin thread"; the list
    guards itself (KnownPluginList's own locks). */
class PluginFolderScan
{
public:
    struct Paths
    {
        juce::File pluginFolder;  // "vst" beside the program, not searched recursively
        juce::File deadMansPedal; // plugin_err.log: the file being scanned
        juce::File listFile;      // setting/plugin-list.xml
    };

    /** Scans the files not yet in the list (and those the format says need
        it), drops types whose file has gone, sorts by info-update time and
        writes the list file. */
    static void run(juce::KnownPluginList& list, juce::AudioPluginFormat& format, const Paths& paths);

    /** Reads the stored list and sorts it; false when the file is missing,
        not a plug-in list or names no file at all (the list then wants a scan). */
    static bool readList(juce::KnownPluginList& list, const juce::File& listFile);

    /** Replaces the stored list with this one: a document with no DTD,
        UTF-8, lines wrapped at 60; the folder is made when missing. */
    static bool writeList(const juce::KnownPluginList& list, const juce::File& listFile);
};

} // namespace sonaro
