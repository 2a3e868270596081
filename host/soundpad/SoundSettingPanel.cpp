/*
 * Builds the sound pad's settings tab, fills its controls from the settings file and passes the
 * user's changes on as messages. The values are set without notification and the listeners are
 * added last, so loading posts nothing. The file is written only in the destructor, from what the
 * controls hold at that time.
 */
#include "soundpad/SoundSettingPanel.h"

#include "settings/IniKeys.h"
#include "settings/MyMessage.h"

using sonaro::IniKeys;

SoundSettingPanel::SoundSettingPanel(juce::MessageListener& page, sonaro::SettingsFile settingsFile)
    : soundPadPage(page), settings(std::move(settingsFile))
{
    switchButton.setButtonText(juce::String::fromUTF8("快捷键闸刀"));
    volumeLabel.setText(juce::String::fromUTF8("音效音量:"), juce::dontSendNotification);
    // The range must be set before the stored value, which the slider's smaller default range
    // would cut off. Values snap to steps of 10: a stored 304 shows as 300 and is written back as
    // 300.
    volumeSlider.setRange(0.0, 1000.0, 10.0);
    volumeSlider.setSliderStyle(juce::Slider::LinearHorizontal);
    volumeSlider.setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    deviceLabel.setText(juce::String::fromUTF8("音效播放设备:"), juce::dontSendNotification);
    deviceBox.addItem(juce::String::fromUTF8("默认设备"), 1);
    deviceBox.addItem("XMOS 1", 2);
    // This item is selected whatever the file holds, and its text is what the destructor stores.
    deviceBox.setSelectedId(2, juce::dontSendNotification);

    switchButton.setToggleState(settings.getInt(IniKeys::AssistSoundKeySwitch) != 0,
                                juce::dontSendNotification);
    volumeSlider.setValue(settings.getInt(IniKeys::AssistSoundVolume), juce::dontSendNotification);
    // The stored device name (AssistSoundDevice) is only written: nothing chooses a device
    // by it, the player plays on the default output.

    addAndMakeVisible(switchButton);
    addAndMakeVisible(volumeLabel);
    addAndMakeVisible(volumeSlider);
    // addChildComponent, unlike addAndMakeVisible, leaves a component hidden.
    addChildComponent(deviceLabel);
    addChildComponent(deviceBox);

    switchButton.addListener(this);
    volumeSlider.addListener(this);
}

SoundSettingPanel::~SoundSettingPanel()
{
    settings.setBool(IniKeys::AssistSoundKeySwitch, switchButton.getToggleState());
    settings.setInt(IniKeys::AssistSoundVolume, getVolume());
    settings.setString(IniKeys::AssistSoundDevice, deviceBox.getText());
}

void SoundSettingPanel::resized()
{
    switchButton.setBounds(10, 10, 200, 20);
    volumeLabel.setBounds(10, 40, 100, 20);
    volumeSlider.setBounds(110, 40, 200, 20);
    deviceLabel.setBounds(10, 70, 100, 20);
    deviceBox.setBounds(110, 70, 200, 20);
}

void SoundSettingPanel::buttonClicked(juce::Button*)
{
    // postMessage takes over the new message, so it is not deleted here; the page receives it
    // later, from the message loop.
    soundPadPage.postMessage(new MyMessage(23, switchButton.getToggleState() ? 1 : 0));
}

void SoundSettingPanel::sliderValueChanged(juce::Slider*)
{
    soundPadPage.postMessage(new MyMessage(24, getVolume()));
}
