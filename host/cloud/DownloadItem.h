#pragma once

#include <juce_core/juce_core.h>

/** One download, copied between the list, the queue and the download thread. */
struct DownloadItem
{
    enum Kind
    {
        sound = 1,
        effect = 2
    };
    enum Status
    {
        downloading = 1,
        incomplete = 2,
        failed = 3,
        complete = 4
    };

    juce::String name;     ///< as the shop page gave it; may carry a prefix up to a "/"
    int kind = sound;      ///< 1 sound effect, 2 effect rack
    int status = downloading;
    juce::String id;       ///< a dashed 36-character UUID, the item's key
    juce::String category; ///< the local category folder chosen
    juce::String contentPrefix; ///< address prefix of the content requests

    /** A new item (status 1, a new id, no category yet). */
    static DownloadItem create(int kind, const juce::String& name, const juce::String& prefix);

    /** The name after its first "/" (the whole name without one): shown in
        the list, and the base name of the content archive on disk. */
    juce::String displayName() const;
    /** The name's last part, "/" and "\" both counting: the file the overwrite check looks for. */
    juce::String lastPathComponent() const;

    static juce::String kindText(int kind);
    static juce::String statusText(int status);

    bool operator==(const DownloadItem& other) const;
};
