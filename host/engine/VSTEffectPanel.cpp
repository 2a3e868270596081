/*
 * Builds the engine page and ties its controls to the engine and the settings. The constructor
 * reads the stored values once and hands each to its control and to the engine; from then on the
 * callbacks installed by setUpKnob and setUpSwitch carry the user's changes to both. Messages from
 * the library and the rack arrive in handleMessage, which keeps the effect's label up to date.
 */
#include "engine/VSTEffectPanel.h"

#include "engine/MyAudioManager.h"
#include "settings/MyMessage.h"

namespace sonaro
{
namespace
{
juce::String currentEffectText(const juce::String& name)
{
    return juce::String::fromUTF8("当前效果:") + name;
}
} // namespace

VSTEffectPanel::VSTEffectPanel(MyAudioManager& manager_, const RackFolders& folders,
                               juce::ApplicationProperties* properties, RackPrompts& prompts,
                               juce::MessageListener& hostPanel, const juce::File& imagesFolder,
                               SettingsFile settings_)
    : engineToggle(imagesFolder, hostPanel),
      monitorSwitch(juce::String::fromUTF8("监听")),
      stereoMixSwitch(juce::String::fromUTF8("立体声混音")),
      vocalCutSwitch(juce::String::fromUTF8("消除人声")),
      dodgeSwitch(juce::String::fromUTF8("闪避")),
      manager(manager_),
      settings(std::move(settings_))
{
    setName("VSTEffectPanel");
    // Both pages are given *this as their listener, so their messages come back to handleMessage.
    effectListPanel = std::make_unique<EFFECT_LIST_PANEL>(EffectLibrary(folders.effects()), settings, prompts, *this);
    diyEffectPanel = std::make_unique<DiyEffectPanel>(folders, properties, prompts, *this);

    currentEffect.setName("currentEffect");
    currentEffect.setText(juce::String::fromUTF8("当前音效:[默认]"), juce::dontSendNotification);

    // The stored values go to the controls without notification and to the
    // engine directly.
    const auto stored = EngineSettings::read(settings);
    setUpKnob(music, "音乐", IniKeys::MusicVol, stored.musicVolume, [this](int v) { manager.setMusicVolume(v); });
    setUpKnob(notMixed, "不混音", IniKeys::NotMixVol, stored.notMixVolume,
              [this](int v) { manager.setNotMixVolume(v); });
    setUpKnob(mic, "麦克", IniKeys::MicVol, stored.micVolume, [this](int v) { manager.setMicVolume(v); });
    setUpKnob(monitorKnob, "监听", IniKeys::MonitorVol, stored.monitorVolume,
              [this](int v) { manager.setMonitorVolume(v); });
    setUpKnob(record, "录音", IniKeys::RecVol, stored.recordVolume, [this](int v) { manager.setRecordVolume(v); });
    setUpSwitch(monitorSwitch, IniKeys::SwitchMonitor, stored.monitor, [this](bool on) { manager.setMonitor(on); });
    setUpSwitch(stereoMixSwitch, IniKeys::SwitchStereoMix, stored.stereoMix,
                [this](bool on) { manager.setStereoMix(on); });
    setUpSwitch(vocalCutSwitch, IniKeys::SwitchVocalCut, stored.vocalCut,
                [this](bool on) { manager.setVocalCut(on); });
    setUpSwitch(dodgeSwitch, IniKeys::SwitchDodge, stored.dodge, [this](bool on) { manager.setDodge(on); });

    // Knobs and switches are missing here because their set-up functions have already added them.
    for (auto* c : std::initializer_list<juce::Component*>{&engineToggle, &levelMeter, &currentEffect,
                                                            effectListPanel.get(), diyEffectPanel.get()})
        addAndMakeVisible(c);
}

// Takes the pages down in the reverse order of their creation, while the rest of the panel they
// were given still exists.
VSTEffectPanel::~VSTEffectPanel()
{
    diyEffectPanel.reset();
    effectListPanel.reset();
}

// Puts the stored value into the slider and the engine, then installs the callbacks. The callbacks
// keep a reference to key, so it must outlive the panel: pass a lasting constant, not a temporary.
void VSTEffectPanel::setUpKnob(KnobIndex index, const char* label, const IniKey& key, int value,
                               std::function<void(int)> setEngine)
{
    auto& knob = knobs[size_t(index)];
    knob.slider.setName(juce::String(key.name.data(), key.name.size()));
    knob.slider.setRange(0.0, 100.0, 2.0);
    // The range has to be set before the value: a new slider runs from 0 to 10 and would clip a
    // stored 40 to 10.
    knob.slider.setValue(value, juce::dontSendNotification);
    setEngine(value);
    // Runs for every step of a drag, so it only reaches the engine; the settings are written once,
    // in onDragEnd. The slider may be captured by reference because knobs is a fixed array that
    // never moves its elements.
    knob.slider.onValueChange = [&slider = knob.slider, setEngine] { setEngine(int(slider.getValue())); };
    knob.slider.onDragEnd = [this, &slider = knob.slider, &key] { settings.setInt(key, int(slider.getValue())); };
    knob.label.setText(juce::String::fromUTF8(label), juce::dontSendNotification);
    knob.label.setJustificationType(juce::Justification::centred);
    addAndMakeVisible(knob.slider);
    addAndMakeVisible(knob.label);
}

// Works like setUpKnob, but a click is a finished change, so one callback both sets the engine and
// writes the settings. It reads the toggle after the click has flipped it. key must outlive the
// panel here too.
void VSTEffectPanel::setUpSwitch(MyToggle& toggle, const IniKey& key, bool value,
                                 std::function<void(bool)> setEngine)
{
    toggle.setName(juce::String(key.name.data(), key.name.size()));
    toggle.setToggleState(value, juce::dontSendNotification);
    setEngine(value);
    toggle.onClick = [this, &toggle, &key, setEngine]
    {
        setEngine(toggle.getToggleState());
        settings.setBool(key, toggle.getToggleState());
    };
    addAndMakeVisible(toggle);
}

void VSTEffectPanel::resized()
{
    engineToggle.setBounds(5, 0, 180, 50);
    levelMeter.setBounds(5, 50, 180, 20);
    currentEffect.setBounds(0, 70, 200, 20);
    // The library begins below the effect's label, which ends at 70 + 20 = 90. jmax keeps the
    // sizes from going negative while the panel is still smaller than its fixed parts.
    effectListPanel->setBounds(0, 90, 200, juce::jmax(0, getHeight() - 90));
    diyEffectPanel->setBounds(200, 70, juce::jmax(0, getWidth() - 200), juce::jmax(0, getHeight() - 70));

    int x = 450;
    for (auto& knob : knobs)
    {
        knob.slider.setBounds(x, 0, 50, 50);
        knob.label.setBounds(x, 50, 50, 20);
        x += 60;
    }
    monitorSwitch.setBounds(205, 10, 120, 20);
    stereoMixSwitch.setBounds(325, 10, 120, 20);
    vocalCutSwitch.setBounds(205, 40, 120, 20);
    dodgeSwitch.setBounds(325, 40, 120, 20);
}

void VSTEffectPanel::handleMessage(const juce::Message& message)
{
    const auto* m = dynamic_cast<const MyMessage*>(&message);
    if (m == nullptr)
        return;
    // Only 3 is passed on, since the rack has to load the chosen effect. 37 comes from the rack,
    // which knows the name already.
    if (m->code == 3)
    {
        currentEffect.setText(currentEffectText(m->text1), juce::dontSendNotification);
        diyEffectPanel->handleMessage(message);
    }
    else if (m->code == 37)
        currentEffect.setText(currentEffectText(m->text1), juce::dontSendNotification);
}

} // namespace sonaro
