#pragma once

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

    /** Clears the table, then reads the bindings of the hotkey file (later
        ones with the same code win). False, with the table left empty, when
        the file is missing, unreadable, larger than maxHotkeyFileBytes or not
        a well-formed document. */
    bool load(const juce::File& file);

    /** Writes the whole table to the file: the text is built first, then the
        old file is deleted, its folder created if missing and the text
        written. False when the write failed; the table is unchanged. */
    bool save(const juce::File& file) const;

    /** The program's hotkey file: program folder + "/setting/hotkey.xml". */
    static juce::File programFile();

private:
    /** 101 slots, as the program has always sized it: the iteration order,
        and so the order of the file, follows from it. */
    static constexpr int numSlots = 101;

    juce::CriticalSection lock;
    juce::HashMap<int, juce::String> map{numSlots}; // guarded by lock
};

} // namespace sonaro
