#pragma once

#include "soundpad/SoundLibrary.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace sonaro
{
class SoundPadPrompts;
}

/** One sound key, 150 × 60: the play button with the sound's name, "×"
    (delete the sound), "▼" (the hotkey menu) and the label with its hotkey.

    The key remembers the key code it was built with and tells its grid of
    every change by MyMessage: 10 play, 11 remove a binding, 12 set one,
    9 rebuild after a delete, 19 and 20 after a move. The hotkey preview uses
    the same key (PreviewSoundKeyBtn) with the whole sound path on its play
    button and no move submenu. Message thread. */
class SoundKeyBtn : public juce::Component, private juce::Button::Listener
{
public:
    enum class Kind
    {
        grid,   ///< a key of the local-sounds grid
        preview ///< a key of the hotkey preview
    };

    SoundKeyBtn(const sonaro::SoundLibrary& library, juce::String category, juce::String name,
                int keyCode, juce::MessageListener& grid, sonaro::SoundPadPrompts& prompts,
                Kind kind = Kind::grid);
    ~SoundKeyBtn() override;

    const juce::String& getSoundName() const { return name; }
    const juce::String& getCategory() const { return category; }
    juce::String getSoundPath() const;
    int getKeyCode() const { return keyCode; }
    juce::String getHotkeyText() const { return hotkeyLabel.getText(); }
    juce::String getPlayText() const { return playButton.getButtonText(); }

    /** Menu item ids of the hotkey menu. */
    static constexpr int clearItem = 1;
    static constexpr int firstNumberPadItem = 2; ///< 2..10: numeric pad 1..9
    static constexpr int customItem = 11;
    static constexpr int firstMoveItem = 13; ///< 13 + i: the i-th other category

    /** The hotkey menu, with the move submenu listing moveTargets (grid keys). */
    juce::PopupMenu buildHotkeyMenu(const juce::StringArray& moveTargets) const;
    /** The categories a grid key may move to: all but its own, in listing order. */
    juce::StringArray moveTargets() const;
    /** Carries out a choice of the hotkey menu; moveTargets as the menu showed them. */
    void menuItemChosen(int itemId, const juce::StringArray& targets);

    /** Gives the key a new code: the old binding is removed, the new one set. */
    void assign(int newKeyCode);
    /** "×": asks, deletes the file, drops the binding, rebuilds the grid. */
    void deleteSound();
    /** "移动到其他分类": moves the file to targetCategory. */
    void moveTo(const juce::String& targetCategory);

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void buttonClicked(juce::Button* button) override;
    void showHotkeyMenu();
    void setKeyCode(int newKeyCode);

    const sonaro::SoundLibrary& library;
    const juce::String category;
    const juce::String name;
    int keyCode;
    juce::MessageListener& grid;
    sonaro::SoundPadPrompts& prompts;
    const Kind kind;

    juce::TextButton playButton;
    juce::TextButton deleteButton;
    juce::TextButton hotkeyButton;
    juce::Label hotkeyLabel;

    JUCE_DECLARE_WEAK_REFERENCEABLE(SoundKeyBtn)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SoundKeyBtn)
};
