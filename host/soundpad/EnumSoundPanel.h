#pragma once

#include "soundpad/HotkeyTable.h"
#include "soundpad/SoundKeyBtn.h"
#include "soundpad/SoundLibrary.h"
#include "soundpad/SoundPlayer.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace sonaro
{
class SoundPadPrompts;
}

/** The sound grid of the local-sounds tab: one SoundKeyBtn per sound of the
    category shown, in listing order, 150 × 60 in cells of 155 × 65.

    It owns the main binding table (the one the keyboard hook reads) and the
    player. The grid, its keys and the table are changed on the message thread
    only; trigger() and play() are also called on the hook thread, which reads
    the table under its lock and starts the player under the player's lock.

    Messages: 9 show a category, 10 play, 11 remove a binding, 12 set one,
    19 a sound moved, 20 rebuild the current category. */
class EnumSoundPanel : public juce::Component, public juce::MessageListener
{
public:
    EnumSoundPanel(const juce::File& programFolder, sonaro::SoundPadPrompts& prompts);
    ~EnumSoundPanel() override;

    /** Rebuilds the grid with the sounds of category. */
    void showCategory(const juce::String& category);
    const juce::String& getCategory() const { return category; }

    /** Re-reads hotkey.xml into the main table. A damaged file is kept in a copy
        (HotkeyTable::load) and the user is told, once, in a box shown after this
        returns. */
    void reloadBindings();
    /** Writes the main table to hotkey.xml; a failed write is silent. */
    void saveBindings();
    sonaro::HotkeyTable& getBindings() { return bindings; }

    /** Plays "category\name.mp3" at the grid's volume. Message or hook thread. */
    void play(const juce::String& pathWithMp3);
    /** Plays the sound bound to keyCode, if any. Hook thread. */
    void trigger(int keyCode);

    /** 0 to 1000; read without a lock by the hook thread. */
    void setVolume(int newVolume) { volume = newVolume; }
    int getVolume() const { return volume; }

    /** Places the keys for a viewport of that width and sizes the grid. */
    void layOut(int viewportWidth);

    const juce::OwnedArray<SoundKeyBtn>& getKeys() const { return keys; }
    const sonaro::SoundLibrary& getLibrary() const { return library; }
    sonaro::SoundPlayer& getPlayer() { return player; }

    void handleMessage(const juce::Message& message) override;

private:
    /** Starts mp3 at the grid's volume; juce::File() starts nothing. */
    void start(const juce::File& mp3);

    const sonaro::SoundLibrary library;
    const juce::File hotkeyFile;
    sonaro::SoundPadPrompts& prompts;

    sonaro::HotkeyTable bindings; // changed on the message thread, read by the hook
    std::atomic<int> volume{1000};
    juce::String category;
    juce::OwnedArray<SoundKeyBtn> keys;
    int laidOutWidth = 0;
    bool toldOfUncopiedFile = false;

    sonaro::SoundPlayer player;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EnumSoundPanel)
};
