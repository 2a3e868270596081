#pragma once

#include "engine/MyToggle.h"
#include "platform/SystemEndpoints.h"
#include "settings/SettingsFile.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace sonaro
{

class MyAudioManager;

/** The engine's settings tab: buffer preset and sample rate, the emergency
    restore, the microphone boost and channel copy, and the engine's status.

    A changed preset or rate is written to the settings and asks the host
    panel for a restart (33); the boost posts 41, the channel copy is written
    and posts 42. When built it writes the endpoint snapshot for the emergency
    restore, unless one exists. Message thread. */
class VSTSettingPanel : public juce::Component
{
public:
    using Inform = std::function<void(const juce::String&)>;

    VSTSettingPanel(MyAudioManager& manager, SystemEndpoints& endpoints, juce::MessageListener& hostPanel,
                    SettingsFile settings, juce::File snapshotFile, Inform inform = {});

    /** The five status rows from the engine's device ("----" without one). */
    void refreshStatus();
    /** The preset and rate boxes (disabled while the engine thread works). */
    void setBoxesEnabled(bool enabled);

    juce::GroupComponent bufferGroup, restoreGroup, boostGroup, copyGroup, statusGroup;
    juce::Label bufferLabel, rateLabel, boostLabel, boostValue;
    juce::ComboBox bufferBox, rateBox;
    juce::Label helpLines[3];
    juce::TextButton restoreButton;
    juce::Slider boostSlider{juce::Slider::LinearHorizontal, juce::Slider::NoTextBox};
    MyToggle leftToRight, rightToLeft;
    static constexpr int statusRows = 5;
    juce::Label statusNames[statusRows], statusValues[statusRows];

    void resized() override;

private:
    void presetOrRateChosen();
    void copyClicked(MyToggle& clicked, MyToggle& other, int value);

    MyAudioManager& manager;
    SystemEndpoints& endpoints;
    juce::MessageListener& hostPanel;
    SettingsFile settings;
    juce::File snapshotFile;
    Inform inform;
};

} // namespace sonaro
