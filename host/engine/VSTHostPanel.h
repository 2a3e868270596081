#pragma once

#include "rack/DiyEffectPanel.h"
#include "rack/EFFECT_LIST_PANEL.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The engine and effect-rack page of the right panel (the cloud rack).

    For now it holds the rack's part of the page: the label "当前效果:…",
    the effect library on the left and the rack page on the right, with
    message 3 (effect chosen) going down to the rack and 37 (current effect
    name) coming up to the label. The effect graph starts with
    effect/default.efx. Message thread. */
class VSTHostPanel : public juce::Component, public juce::MessageListener
{
public:
    VSTHostPanel();
    ~VSTHostPanel() override;

    sonaro::DiyEffectPanel& rackPage() { return *diyEffectPanel; }
    sonaro::EFFECT_LIST_PANEL& effectLibrary() { return *effectListPanel; }
    juce::Label currentEffect;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void handleMessage(const juce::Message& message) override;

private:
    juce::ApplicationProperties properties;
    sonaro::JuceRackPrompts prompts;
    std::unique_ptr<sonaro::EFFECT_LIST_PANEL> effectListPanel;
    std::unique_ptr<sonaro::DiyEffectPanel> diyEffectPanel;
};
