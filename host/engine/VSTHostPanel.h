#pragma once

#include "engine/VSTOnlinePanel.h"
#include "engine/CardWatch.h"
#include "engine/EffectFaultNotice.h"
#include "engine/EngineController.h"
#include "engine/EngineThread.h"
#include "engine/MyAudioManager.h"
#include "engine/VSTEffectPanel.h"
#include "engine/VSTSettingPanel.h"
#include "platform/SoundCardFilters.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The engine's page of the right panel: the tabs "我的音效" (the engine page
    with the rack), "在线音效" and "设置", the real cards for the microphone
    ("输入:") and the headphones ("输出:"), and the engine's device manager
    with the rack's player as its effect stage. The switches and volumes come
    from the settings file, the rack starts with effect/default.efx, and a
    100 ms timer gives the level meter the microphone's peaks while a device
    is open. The engine switch (25, 26) and the card boxes (33) hand their
    request to "start-engine-thread", which answers with 32 and 34; the
    controls stay disabled meanwhile. The engine is off at start and switched
    off when the panel goes. Message thread. */
class VSTHostPanel : public juce::Component, public juce::MessageListener, private juce::Timer
{
public:
    VSTHostPanel();
    ~VSTHostPanel() override;

    sonaro::MyAudioManager& audioManager() { return manager; }
    sonaro::EngineController& engineController() { return controller; }
    sonaro::VSTEffectPanel& effectPanel() { return *vstEffectPanel; }
    sonaro::VSTSettingPanel& settingPanel() { return *vstSettingPanel; }
    sonaro::DiyEffectPanel& rackPage() { return vstEffectPanel->rackPage(); }
    sonaro::EFFECT_LIST_PANEL& effectLibrary() { return vstEffectPanel->effectLibrary(); }

    /** The tab buttons, in order: the engine page, the online page, settings. */
    enum Tab
    {
        engineTab,
        onlineTab,
        settingsTab,
        tabCount
    };
    void showTab(Tab tab);

    juce::TextButton tabButtons[tabCount];
    juce::Label inputLabel, outputLabel;
    juce::ComboBox inputBox, outputBox;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void handleMessage(const juce::Message& message) override;

private:
    void timerCallback() override;
    void fillCardBox(juce::ComboBox& box, const std::vector<sonaro::SoundCardFilter>& cards,
                     const juce::String& chosenPath);
    void cardChosen(juce::ComboBox& box, const std::vector<sonaro::SoundCardFilter>& cards, const sonaro::IniKey& key);
    void setControlsEnabled(bool enabled);
    void showChosenCards();
    /** Message thread: the cards of the engine watched while it runs, none otherwise. */
    void watchCards(bool running);

    /** Warning boxes shown on the message thread, whichever thread asks. */
    struct Warnings : sonaro::EngineWarnings
    {
        void warn(const juce::String& text) override;
    };

    juce::ApplicationProperties properties;
    sonaro::JuceRackPrompts prompts;
    sonaro::SettingsFile settings;
    sonaro::MyAudioManager manager;
    std::unique_ptr<sonaro::SystemEndpoints> endpoints;
    std::unique_ptr<sonaro::Registry> registry;
    std::unique_ptr<sonaro::CardServiceStarter> cardService;
    Warnings warnings;
    sonaro::EffectFaultNotice faultNotice;
    sonaro::EngineController controller;
    sonaro::EngineThread engineThread;
    sonaro::CardWatch cardWatch;
    sonaro::SoundCardFilters cards;
    std::vector<sonaro::SoundCardFilter> inputCards;
    std::unique_ptr<sonaro::VSTEffectPanel> vstEffectPanel;
    std::unique_ptr<sonaro::VSTSettingPanel> vstSettingPanel;
    VSTOnlinePanel onlinePage;
    Tab shownTab = engineTab;
};
