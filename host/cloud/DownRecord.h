#pragma once

#include "cloud/DownloadItem.h"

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

    /** A missing, unreadable or unparsable file gives an empty list. */
    static juce::Array<DownloadItem> read(const juce::File& file);
    /** Replaces the file whole; false when it could not be written. */
    static bool write(const juce::File& file, const juce::Array<DownloadItem>& items);

    static juce::String toBase64Text(const juce::String& text);
    static juce::String fromBase64Text(const juce::String& encoded);
};
