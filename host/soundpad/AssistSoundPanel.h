#pragma once

#include "soundpad/KeyPreviewPanel.h"
#include "soundpad/LocalSoundPanel.h"
#include "soundpad/OnlineSoundPanel.h"
#include "soundpad/SoundPadPrompts.h"
#include "soundpad/SoundSettingPanel.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

/** The sound-pad page of the right panel: four tabs ("本地音效", "在线音效",
    "快捷键预览", "设置") over their pages, one page visible at a time.

    It carries the settings tab's messages (23 hotkey switch, 24 volume), play
    requests (10) and the preview's reload request (39) to the sound grid.
    Message thread only. */
class AssistSoundPanel : public juce::Component,
                         public juce::MessageListener,
                         private juce::Button::Listener
{
public:
    /** Everything the page needs from outside, replaceable in tests. */
    struct Services
    {
        juce::File programFolder;
        std::unique_ptr<sonaro::SoundPadPrompts> prompts;         ///< null: JUCE's boxes
        std::unique_ptr<sonaro::SoundPadPrompts> categoryPrompts; ///< null: JUCE's boxes
        std::unique_ptr<sonaro::KeyboardHook> hook;               ///< null: no hotkeys
        std::unique_ptr<sonaro::Registry> registry;

        /** The running program's: its folder, the desktop's keyboard, the user's registry. */
        static Services forProgram();
    };

    AssistSoundPanel();
    explicit AssistSoundPanel(Services services);
    ~AssistSoundPanel() override;

    /** The tab number: 0 before any tab was clicked (the local page shows),
        then 1 local, 2 online, 3 preview, 4 settings. */
    int getCurrentTab() const { return currentTab; }
    /** Does what a click on tab 1 to 4 does. */
    void showTab(int tab);

    LocalSoundPanel& getLocalSoundPanel() { return *localPanel; }
    KeyPreviewPanel& getKeyPreviewPanel() { return *previewPanel; }
    SoundSettingPanel& getSoundSettingPanel() { return *settingPanel; }
    juce::TextButton& getTabButton(int tab) { return tabButtons[size_t(tab - 1)]; }

    void resized() override;
    void handleMessage(const juce::Message& message) override;

private:
    void buttonClicked(juce::Button* button) override;
    juce::Component* pageOf(int tab);

    std::unique_ptr<sonaro::SoundPadPrompts> prompts;
    std::array<juce::TextButton, 4> tabButtons;
    std::unique_ptr<LocalSoundPanel> localPanel;
    OnlineSoundPanel onlinePanel;
    std::unique_ptr<KeyPreviewPanel> previewPanel;
    std::unique_ptr<SoundSettingPanel> settingPanel;
    int currentTab = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AssistSoundPanel)
};
