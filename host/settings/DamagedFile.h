#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>

namespace sonaro
{

/** A settings file the program could not read whole keeps its bytes in a copy beside
    it before anything is written over it: "<name>.damaged-<yyyymmdd>-<hhmm>", e.g.
    "hotkey.xml.damaged-20261217-2015" (with "-2", "-3" … when that name is taken).
    What could be read is kept by the reader; the user is told once, when the copy is
    made. Message thread (the file's reader). */
struct DamagedFileCopy
{
    /** Where the original bytes are; juce::File() when no copy could be made. */
    juce::File copy;
    /** True when this call made the copy; false when a copy with the same bytes was
        already there (the user has been told about it before) or none could be made. */
    bool isNew = false;

    bool isKept() const { return copy != juce::File(); }
};

/** What reading a settings file found. */
struct SettingsFileRead
{
    enum class State
    {
        read,    ///< the whole file was read
        missing, ///< no file, or an empty one: nothing to keep
        damaged  ///< only part of it (or nothing) could be read; see copy
    };
    State state = State::missing;
    /** For a damaged file: where its bytes were kept. */
    DamagedFileCopy copy;
    /** How many items were read (all of them, or those kept from a damaged file). */
    int itemsKept = 0;

    bool isDamaged() const { return state == State::damaged; }
    /** A damaged file the user has not been told about: its copy was just made, or
        none could be made (then the program leaves the file alone). */
    bool needsNotice() const { return isDamaged() && (copy.isNew || !copy.isKept()); }
};

/** Copies `file` (whole, byte for byte) beside itself as above, unless a copy with
    the same bytes is already there. `when` names the copy. */
DamagedFileCopy keepDamagedFile(const juce::File& file, juce::Time when = juce::Time::getCurrentTime());

/** The "提示" text for a damaged settings file: `what` names the file for the user
    ("快捷键设置"), `kept` says what could still be read ("3 个快捷键"). */
juce::String damagedFileNotice(const juce::String& what, const juce::File& file, const juce::String& kept,
                               const DamagedFileCopy& copy);

/** Reads an XML settings file of at most maxBytes. A file read whole (its text
    passes textFromBytes(), ends with its root's closing tag, and readWhole accepts
    it) is read; a missing or empty one is missing. Any other file is damaged: its
    bytes are kept (keepDamagedFile) and salvage gets each element that could still
    be read from them, in order. itemsKept is left for the caller to fill. */
SettingsFileRead readXmlSettingsFile(const juce::File& file, std::int64_t maxBytes,
                                     const std::function<bool(const juce::String& text)>& readWhole,
                                     const std::function<void(const juce::XmlElement& item)>& salvage);

} // namespace sonaro
