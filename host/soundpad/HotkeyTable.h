#pragma once

#include "settings/DamagedFile.h"
#include "soundpad/HotkeyFile.h"

#include <juce_core/juce_core.h>

namespace sonaro
{

/** The hotkey bindings: key code (virtual-key code << 16 | Alt 1 | Ctrl 2 |
    Shift 4) → sound path ("category\name"). A key code holds at most one
    sound; setting a code again replaces its sound.

    Threads: the table is changed only on the message thread; the keyboard
    hook's thread calls lookup(). Every operation holds the table's lock for
    its own duration only, so no caller ever holds it across calls.

    Sound paths are kept as loaded, even ones that name no file inside the
    sound library; SoundLibrary refuses those when a file is wanted. */
class HotkeyTable
{
public:
    HotkeyTable();

    HotkeyTable(const HotkeyTable&) = delete;
    HotkeyTable& operator=(const HotkeyTable&) = delete;

    /** Binds code to soundPath, replacing what code was bound to. */
    void set(int code, const juce::String& soundPath);
    void remove(int code);
    void clear();

    /** The sound bound to code, or "" (any thread: the hook calls this). */
    juce::String lookup(int code) const;

    bool containsSound(const juce::String& soundPath) const;
    /** The code of the first binding of soundPath in iteration order; 0 if none. */
    int codeOfSound(const juce::String& soundPath) const;

    /** Removes every binding of soundPath. */
    void removeSound(const juce::String& soundPath);
    /** Every binding of oldPath gets newPath. */
    void renameSound(const juce::String& oldPath, const juce::String& newPath);
    /** In every sound path that begins with oldName + "\", that beginning
        becomes newName + "\" ("abc\1" → "x\1"; "abcd\1" and "zabc\1" stay). */
    void renameCategory(const juce::String& oldName, const juce::String& newName);

    int size() const;

    /** A copy of the bindings in the table's iteration order (the order
        hotkey.xml is written in). */
    HotkeyEntries entries() const;

    /** Reads the bindings of the hotkey file (later ones with the same code win),
        then puts them in place of the table's in one step under the lock, so the
        hook never sees a half-loaded table. True when the whole file was read.

        A missing or empty file leaves the table empty. A damaged one (unreadable,
        larger than maxHotkeyFileBytes, not a well-formed document) is copied beside
        itself first (keepDamagedFile) and the table keeps the complete bindings still
        found in it; when no copy could be made, save() leaves that file alone.
        `report`, when given, says which it was. */
    bool load(const juce::File& file, SettingsFileRead* report = nullptr);

    /** Writes the whole table to the file through an atomic replace (a temporary
        file renamed over the old one), its folder created if missing. False when
        the write failed, or the file is a damaged one that could not be copied;
        the table is unchanged. */
    bool save(const juce::File& file) const;

    /** The program's hotkey file: program folder + "/setting/hotkey.xml". */
    static juce::File programFile();

private:
    /** 101 slots, as the program has always sized it: the iteration order,
        and so the order of the file, follows from it. */
    static constexpr int numSlots = 101;

    juce::CriticalSection lock;
    juce::HashMap<int, juce::String> map{numSlots}; // guarded by lock
    // Message thread: a damaged file load() could not copy, which save() must not replace.
    juce::File damagedWithoutCopy;
};

/** The "提示" text telling the user that the hotkey file was damaged: how many
    bindings were kept and where its original bytes are. */
juce::String damagedHotkeyFileNotice(const juce::File& file, const SettingsFileRead& found);

} // namespace sonaro
