/*
 * Fills the settings tab from the stored values and turns what the user changes into settings
 * entries and messages to the host panel. The constructor sets the controls without notification,
 * so showing the stored values asks for no restart. The sample rate goes straight to the manager,
 * while restart, boost and channel copy are posted and therefore handled after the click or change
 * has returned. The status rows show the device as it was when refreshStatus last ran, so it has
 * to be called again after the device opens or closes.
 */
#include "engine/VSTSettingPanel.h"

#include "engine/BufferPresets.h"
#include "engine/MyAudioManager.h"
#include "engine/RestoreDevices.h"
#include "settings/MyMessage.h"
#include "settings/Utf8.h"

namespace sonaro
{
namespace
{
/** A channel's name without the "1"s at its end. */
juce::String channelName(const juce::StringArray& names)
{
    auto name = names.isEmpty() ? juce::String() : names[0];
    // "Mic11" becomes "Mic". A name made of nothing but "1"s ends up empty, and there the loop
    // stops.
    while (name.endsWithChar('1'))
        name = name.dropLastCharacters(1);
    return name;
}
} // namespace

VSTSettingPanel::VSTSettingPanel(MyAudioManager& manager_, SystemEndpoints& endpoints_,
                                 juce::MessageListener& hostPanel_, SettingsFile settings_, juce::File snapshotFile_,
                                 Inform inform_)
    : leftToRight(utf8("左复制到右")),
      rightToLeft(utf8("右复制到左")),
      manager(manager_),
      endpoints(endpoints_),
      hostPanel(hostPanel_),
      settings(std::move(settings_)),
      snapshotFile(std::move(snapshotFile_)),
      inform(std::move(inform_))
{
    setName("VSTSettingPanel");
    // A caller that passes no Inform gets a message box; it is asynchronous, so the message thread
    // does not wait for the answer.
    if (!inform)
        inform = [](const juce::String& text)
        { juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::InfoIcon, utf8("提示"), text); };
    // The desktop as it is now, for the emergency restore after a crash.
    RestoreDevices::writeSnapshot(endpoints, snapshotFile);

    bufferGroup.setText(utf8("缓冲区设置"));
    restoreGroup.setText(utf8("紧急恢复"));
    boostGroup.setText(utf8("麦克风增强设置"));
    copyGroup.setText(utf8("麦克风输入复制(用于艾肯等声卡单声道情况):"));
    statusGroup.setText(utf8("引擎运行状态"));
    // The frames are added before the controls, so they lie behind them. They are siblings of the
    // controls, not their parents.
    for (auto* g : {&bufferGroup, &restoreGroup, &boostGroup, &copyGroup, &statusGroup})
        addAndMakeVisible(g);

    bufferLabel.setText(utf8("缓冲区大小:"), juce::dontSendNotification);
    rateLabel.setText(utf8("采样率:"), juce::dontSendNotification);
    // The item ids are the preset numbers themselves, so the selected id can be stored as it is.
    // They start at 1 because a combo box uses id 0 for "nothing selected".
    for (int preset = 1; preset <= 4; ++preset)
        bufferBox.addItem(utf8(BufferPresets::label(preset)), preset);
    rateBox.addItem("48000", 1);
    rateBox.addItem("96000", 2);
    bufferBox.setSelectedId(BufferPresets::sanitise(settings.getInt(IniKeys::BufferSize)), juce::dontSendNotification);
    const int rate = BufferPresets::sampleRate(settings.getInt(IniKeys::SampleRate));
    rateBox.setSelectedId(rate == 96000 ? 2 : 1, juce::dontSendNotification);
    // The manager gets the rate here already, so an engine started without a visit to this tab
    // runs with the stored one.
    manager.setSampleRate(rate);
    bufferBox.onChange = rateBox.onChange = [this] { presetOrRateChosen(); };

    const char* help[3] = {"!紧急恢复功能, 当使用引擎的过程中,程序崩溃了, 导致系统音频设备被禁用,其他播放器播放不了的时候,",
                           "使用此功能恢复系统音频设备,一般用不到.", "此功能关闭引擎的时候可以使用"};
    for (int i = 0; i < 3; ++i)
    {
        helpLines[i].setText(utf8(help[i]), juce::dontSendNotification);
        helpLines[i].setFont(12.0f);
        addAndMakeVisible(helpLines[i]);
    }
    restoreButton.setButtonText(utf8("恢复系统音频设置"));
    restoreButton.onClick = [this]
    {
        // The restore reads the same file the constructor passed to writeSnapshot; the text shown
        // is made from the result together with what was reported missing.
        RestoreDevices::Missing missing;
        const auto result = RestoreDevices::emergencyRestore(endpoints, snapshotFile, &missing);
        inform(RestoreDevices::message(result, missing));
    };

    boostLabel.setText(utf8("麦克风增强(如果不是声音太小,就不建议使用):"), juce::dontSendNotification);
    // Steps of 2 counted from 1 give odd values: 20 lies halfway between 19 and 21 and becomes 21.
    boostSlider.setRange(1.0, 100.0, 2.0);
    boostSlider.setValue(1.0, juce::dontSendNotification);
    boostValue.setText("1", juce::dontSendNotification);
    boostValue.setEditable(false);
    boostSlider.onValueChange = [this]
    {
        const int value = int(boostSlider.getValue());
        boostValue.setText(juce::String(value), juce::dontSendNotification);
        hostPanel.postMessage(new MyMessage(41, value));
    };

    const int copy = settings.getInt(IniKeys::MicChannelCopy);
    leftToRight.setToggleState(copy == 1, juce::dontSendNotification);
    rightToLeft.setToggleState(copy == 2, juce::dontSendNotification);
    // The stored copy is announced once at start, since setting the toggles silently posts
    // nothing. With neither 1 nor 2 stored both toggles stay off and no message goes out.
    if (copy == 1 || copy == 2)
        hostPanel.postMessage(new MyMessage(42, copy));
    leftToRight.onClick = [this] { copyClicked(leftToRight, rightToLeft, 1); };
    rightToLeft.onClick = [this] { copyClicked(rightToLeft, leftToRight, 2); };

    // The order has to match the values in refreshStatus, which are paired with these names by
    // index.
    const char* names[statusRows] = {"引擎:", "采样率:", "位深:", "硬件输入:", "硬件输出:"};
    for (int i = 0; i < statusRows; ++i)
    {
        statusNames[i].setText(utf8(names[i]), juce::dontSendNotification);
        addAndMakeVisible(statusNames[i]);
        addAndMakeVisible(statusValues[i]);
    }
    refreshStatus();

    // The controls have different types, so the list needs the common base pointer spelled out.
    for (auto* c : std::initializer_list<juce::Component*>{&bufferLabel, &bufferBox, &rateLabel, &rateBox,
                                                            &restoreButton, &boostLabel, &boostSlider, &boostValue,
                                                            &leftToRight, &rightToLeft})
        addAndMakeVisible(c);
}

void VSTSettingPanel::presetOrRateChosen()
{
    // Both values are written whichever box changed, and before the message is posted, so the
    // handler of 33 finds them in the settings.
    settings.setInt(IniKeys::BufferSize, bufferBox.getSelectedId());
    const int rate = rateBox.getSelectedId() == 2 ? 96000 : 48000;
    settings.setInt(IniKeys::SampleRate, rate);
    manager.setSampleRate(rate);
    // Disabled until someone calls setBoxesEnabled(true); nothing in this class enables them
    // again.
    setBoxesEnabled(false);
    hostPanel.postMessage(new MyMessage(33));
}

void VSTSettingPanel::copyClicked(MyToggle& clicked, MyToggle& other, int value)
{
    // The toggle has already changed when onClick runs. Clicking an active switch therefore gives
    // 0, no copy, and clicking an inactive one gives its value, 1 or 2.
    const int copy = clicked.getToggleState() ? value : 0;
    // Cleared without notification: the other switch's own handler would store and post a 0 over
    // the new choice.
    if (copy != 0)
        other.setToggleState(false, juce::dontSendNotification);
    settings.setInt(IniKeys::MicChannelCopy, copy);
    hostPanel.postMessage(new MyMessage(42, copy));
}

void VSTSettingPanel::setBoxesEnabled(bool enabled)
{
    bufferBox.setEnabled(enabled);
    rateBox.setEnabled(enabled);
}

void VSTSettingPanel::refreshStatus()
{
    auto* device = manager.getCurrentAudioDevice();
    const juce::String values[statusRows] = {
        device ? utf8("正在运行") : "----",
        device ? juce::String(juce::roundToInt(device->getCurrentSampleRate())) : "----",
        device ? juce::String(device->getCurrentBitDepth()) + "Bit" : "----",
        device ? channelName(device->getInputChannelNames()) : "----",
        device ? channelName(device->getOutputChannelNames()) : "----",
    };
    for (int i = 0; i < statusRows; ++i)
        statusValues[i].setText(values[i], juce::dontSendNotification);
}

void VSTSettingPanel::resized()
{
    // Fixed positions in the panel's own coordinates, whatever its size; the lowest frame ends at
    // y = 700.
    bufferGroup.setBounds(10, 10, 400, 120);
    bufferLabel.setBounds(25, 35, 100, 24);
    bufferBox.setBounds(125, 35, 200, 24);
    rateLabel.setBounds(25, 75, 100, 24);
    rateBox.setBounds(125, 75, 200, 24);

    restoreGroup.setBounds(10, 140, 400, 150);
    for (int i = 0; i < 3; ++i)
        helpLines[i].setBounds(20, 160 + 22 * i, 380, 20);
    restoreButton.setBounds(120, 240, 180, 30);

    boostGroup.setBounds(10, 300, 400, 110);
    boostLabel.setBounds(20, 320, 380, 24);
    boostSlider.setBounds(20, 355, 330, 20);
    boostValue.setBounds(360, 355, 30, 20);

    copyGroup.setBounds(10, 420, 400, 70);
    leftToRight.setBounds(25, 450, 120, 20);
    rightToLeft.setBounds(180, 450, 120, 20);

    statusGroup.setBounds(10, 500, 500, 200);
    // Rows are 30 pixels apart, from y = 525 to 645, and end at 665 inside the frame.
    for (int i = 0; i < statusRows; ++i)
    {
        statusNames[i].setBounds(25, 525 + 30 * i, 100, 20);
        statusValues[i].setBounds(125, 525 + 30 * i, 200, 20);
    }
}

} // namespace sonaro
