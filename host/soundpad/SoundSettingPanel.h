#pragma once

#include "settings/SettingsFile.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** The sound pad's settings tab ("设置"): the master hotkey switch, the
    sound-pad volume (0 to 1000) and the playback device, which is stored but
    not offered (its label and combo box exist and stay hidden).

    The values are read from set.ini when the tab is built and written back
    when it is destroyed at shutdown; in between they live in the controls and
    reach the sound-pad page as messages 23 (switch, 0 or 1) and 24 (volume).
    Message thread only. */
class SoundSettingPanel : public juce::Component,
                          private juce::Button::Listener,
                          private juce::Slider::Listener
{
public:
    SoundSettingPanel(juce::MessageListener& soundPadPage, sonaro::SettingsFile settings);
    ~SoundSettingPanel() override;

    bool getHotkeySwitch() const { return switchButton.getToggleState(); }
    int getVolume() const { return int(volumeSlider.getValue()); }

    void resized() override;

    /** The controls, for the page's tests. */
    juce::ToggleButton& getSwitchButton() { return switchButton; }
    juce::Slider& getVolumeSlider() { return volumeSlider; }
    juce::ComboBox& getDeviceBox() { return deviceBox; }

private:
    void buttonClicked(juce::Button*) override;
    void sliderValueChanged(juce::Slider*) override;

    juce::MessageListener& soundPadPage;
    sonaro::SettingsFile settings;

    juce::ToggleButton switchButton;
    juce::Label volumeLabel;
    juce::Slider volumeSlider;
    juce::Label deviceLabel;
    juce::ComboBox deviceBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SoundSettingPanel)
};
