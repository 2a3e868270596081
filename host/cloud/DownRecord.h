#pragma once

#include "cloud/DownloadItem.h"
#include "settings/DamagedFile.h"

#include <juce_core/juce_core.h>

/** The download record "setting/down-record.xml": every item of the list in
    list order, byte for byte:

        <?xml version="1.0" encoding="UTF-8"?>CRLF
        <down>CRLF
            <item name="N"  id="I"  type="T" dir="D"  status="S" />CRLF   (one per item)
        </down>

    with N and D in JUCE's MemoryBlock base-64 text form ("a" is "1.gA"), T
    the kind and S the status; no line end after the last line. Read by
    position: every child of the root is an item whatever its tag, its
    attributes first to fifth are name, id, kind, category, status; a stored
    status 1 reads as 2. The content prefix is not stored. */
class DownRecord
{
public:
    /** Larger files are no record of ours: read as an empty list. */
    static constexpr juce::int64 maxFileBytes = 16 * 1024 * 1024;

    static juce::String text(const juce::Array<DownloadItem>& items);
    /** The items of a record text; a text that is no XML document gives none. */
    static juce::Array<DownloadItem> parse(const juce::String& text);

    /** The items of the record file. A missing or empty file gives an empty list. A
        damaged one (unreadable, larger than maxFileBytes, not a whole document) is
        copied beside itself first (sonaro::keepDamagedFile), and its complete items
        are read. `report`, when given, says which it was. */
    static juce::Array<DownloadItem> read(const juce::File& file, sonaro::SettingsFileRead* report = nullptr);
    /** Replaces the file whole through an atomic replace (a temporary file renamed
        over it); false when it could not be written. */
    static bool write(const juce::File& file, const juce::Array<DownloadItem>& items);

    /** The "提示" text telling the user that the record was damaged: how many items
        were kept and where its original bytes are. */
    static juce::String damagedNotice(const juce::File& file, const sonaro::SettingsFileRead& found);

    static juce::String toBase64Text(const juce::String& text);
    static juce::String fromBase64Text(const juce::String& encoded);
};
