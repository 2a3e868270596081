#pragma once

#include "platform/KeyboardHook.h"
#include "platform/Registry.h"
#include "soundpad/EnumSoundPanel.h"

#include <juce_core/juce_core.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

/** The right part of the local-sounds tab: the sound grid in a vertically
    scrolling viewport, and the global keyboard hook, which runs on this
    object's thread "h-thread" from construction to destruction.

    On the hook thread every key press is looked up in the grid's binding
    table while the master hotkey switch is on, and a bound sound starts
    playing there. Keys are only observed: every key still reaches the
    program that has the focus. */
class LocalSoundList : public juce::Component, private juce::Thread
{
public:
    /** Starts the hook thread. hook and registry default to the desktop's
        keyboard and the user's registry store. */
    LocalSoundList(const juce::File& programFolder, sonaro::SoundPadPrompts& prompts,
                   std::unique_ptr<sonaro::KeyboardHook> hook = sonaro::KeyboardHook::create(),
                   std::unique_ptr<sonaro::Registry> registry = sonaro::Registry::forCurrentUser());
    /** Removes the hook and waits for its thread to end. */
    ~LocalSoundList() override;

    /** The master hotkey switch ("快捷键闸刀"); read by the hook thread. */
    void setHotkeySwitch(bool on) { hotkeySwitch = on; }
    bool getHotkeySwitch() const { return hotkeySwitch; }

    EnumSoundPanel& getGrid() { return grid; }
    juce::Viewport& getViewport() { return viewport; }

    void resized() override;

private:
    void run() override;

    std::atomic<bool> hotkeySwitch{true};
    EnumSoundPanel grid;
    juce::Viewport viewport;

    // Used by the hook thread only, between construction and destruction.
    const std::unique_ptr<sonaro::KeyboardHook> hook;
    const std::unique_ptr<sonaro::Registry> registry;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LocalSoundList)
};
