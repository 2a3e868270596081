#pragma once

#include "engine/EngineSettings.h"
#include "engine/EngineToggle.h"
#include "engine/MyToggle.h"
#include "engine/VolColorBar.h"
#include "rack/DiyEffectPanel.h"
#include "rack/EFFECT_LIST_PANEL.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

namespace sonaro
{

class MyAudioManager;

/** The engine page: the engine switch with the level meter below it, the
    current effect's label, the effect library and the rack page, five
    volume knobs and four switches.

    Knobs and switches set the engine's value at once, for its next block; a
    knob writes its value to the settings when it is released, a switch when
    it is clicked. Message 3 (an effect chosen in the library) goes on to the
    rack and names the effect; 37 (the rack's effect renamed) only names it.
    Message thread. */
class VSTEffectPanel : public juce::Component, public juce::MessageListener
{
public:
    VSTEffectPanel(MyAudioManager& manager, const RackFolders& folders, juce::ApplicationProperties* properties,
                   RackPrompts& prompts, juce::MessageListener& hostPanel, const juce::File& imagesFolder,
                   SettingsFile settings = {});
    ~VSTEffectPanel() override;

    /** A volume knob: 0..100 in steps of 2, its label below it. */
    struct Knob
    {
        juce::Slider slider{juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox};
        juce::Label label;
    };
    enum KnobIndex
    {
        music,
        notMixed,
        mic,
        monitorKnob,
        record,
        knobCount
    };

    EngineToggle engineToggle;
    LevelMeter levelMeter;
    juce::Label currentEffect;
    std::array<Knob, knobCount> knobs;
    MyToggle monitorSwitch, stereoMixSwitch, vocalCutSwitch, dodgeSwitch;

    DiyEffectPanel& rackPage() { return *diyEffectPanel; }
    EFFECT_LIST_PANEL& effectLibrary() { return *effectListPanel; }

    void resized() override;
    void handleMessage(const juce::Message& message) override;

private:
    void setUpKnob(KnobIndex index, const char* label, const IniKey& key, int value,
                   std::function<void(int)> setEngine);
    void setUpSwitch(MyToggle& toggle, const IniKey& key, bool value, std::function<void(bool)> setEngine);

    MyAudioManager& manager;
    SettingsFile settings;
    std::unique_ptr<EFFECT_LIST_PANEL> effectListPanel;
    std::unique_ptr<DiyEffectPanel> diyEffectPanel;
};

} // namespace sonaro
