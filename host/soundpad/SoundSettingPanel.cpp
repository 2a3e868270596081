#include "soundpad/SoundSettingPanel.h"

#include "app/IniKeys.h"
#include "app/MyMessage.h"

using sonaro::IniKeys;

namespace
{

juce::String text(const char* utf8)
{
    return juce::String::fromUTF8(utf8);
}

} // namespace

SoundSettingPanel::SoundSettingPanel(juce::MessageListener& page, sonaro::SettingsFile settingsFile)
    : soundPadPage(page), settings(std::move(settingsFile))
{
    switchButton.setButtonText(text("快捷键闸刀"));
    volumeLabel.setText(text("音效音量:"), juce::dontSendNotification);
    volumeSlider.setRange(0.0, 1000.0, 10.0);
    volumeSlider.setSliderStyle(juce::Slider::LinearHorizontal);
    volumeSlider.setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    deviceLabel.setText(text("音效播放设备:"), juce::dontSendNotification);
    deviceBox.addItem(text("默认设备"), 1);
    deviceBox.addItem("XMOS 1", 2);
    deviceBox.setSelectedId(2, juce::dontSendNotification);

    switchButton.setToggleState(settings.getInt(IniKeys::AssistSoundKeySwitch) != 0,
                                juce::dontSendNotification);
    volumeSlider.setValue(settings.getInt(IniKeys::AssistSoundVolume), juce::dontSendNotification);
    // The stored device name is read as the program always did, but nothing
    // chooses a device by it: the player plays on the default output.
    [[maybe_unused]] const auto device = settings.getString(IniKeys::AssistSoundDevice);

    addAndMakeVisible(switchButton);
    addAndMakeVisible(volumeLabel);
    addAndMakeVisible(volumeSlider);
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
    soundPadPage.postMessage(new MyMessage(23, switchButton.getToggleState() ? 1 : 0));
}

void SoundSettingPanel::sliderValueChanged(juce::Slider*)
{
    soundPadPage.postMessage(new MyMessage(24, getVolume()));
}
