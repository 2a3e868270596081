#pragma once

#include "soundpad/HotkeyTable.h"
#include "soundpad/PreviewSoundKeyBtn.h"
#include "soundpad/SoundLibrary.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** The grid of the hotkey preview ("快捷键预览"): one PreviewSoundKeyBtn per
    binding of its own copy of hotkey.xml whose sound file exists, in the
    table's order. Changes made here are saved and announced to the sound-pad
    page (message 39), which reloads the main table. Message thread only. */
class PreviewEnumPanel : public juce::Component, public juce::MessageListener
{
public:
    PreviewEnumPanel(const juce::File& programFolder, juce::MessageListener& soundPadPage,
                     sonaro::SoundPadPrompts& prompts);
    ~PreviewEnumPanel() override;

    /** Re-reads hotkey.xml and builds the keys again. */
    void rebuild();
    void layOut(int viewportWidth);

    /** The preview's copy of the volume; the preview plays through the page. */
    void setVolume(int newVolume) { volume = newVolume; }
    int getVolume() const { return volume; }

    const juce::OwnedArray<PreviewSoundKeyBtn>& getKeys() const { return keys; }
    sonaro::HotkeyTable& getBindings() { return bindings; }

    /** 10 goes on to the page to be played; 11 and 12 change the bindings. */
    void handleMessage(const juce::Message& message) override;

private:
    const sonaro::SoundLibrary library;
    const juce::File hotkeyFile;
    juce::MessageListener& soundPadPage;
    sonaro::SoundPadPrompts& prompts;

    sonaro::HotkeyTable bindings;
    juce::OwnedArray<PreviewSoundKeyBtn> keys;
    int volume = 1000;
    int laidOutWidth = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PreviewEnumPanel)
};
