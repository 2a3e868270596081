/*
 * Checks the engine page against a real audio manager on a fake card driver, with the settings in
 * a temporary folder. A test stores settings first if it needs them, then calls build, and
 * compares three places: the control, the engine's value and the settings. Clicks and posted
 * messages are asynchronous, so their effects show only after dispatchPendingMessages. The last
 * test needs no page and steps the level bar by hand.
 */
#include "engine/VSTEffectPanel.h"

#include "engine/MyAudioManager.h"
#include "engine/testing/FakeVirtualCardDriver.h"
#include "rack/testing/FakeRackPrompts.h"
#include "settings/MyMessage.h"
#include "settings/testing/MessageLoop.h"

#include <gtest/gtest.h>

using sonaro::IniKeys;
using sonaro::VSTEffectPanel;

namespace
{
// Stands in for the host panel and keeps the codes it receives in order, so a test can check which
// requests the page made.
struct EffectPageRecorder : juce::MessageListener
{
    void handleMessage(const juce::Message& m) override
    {
        if (auto* my = dynamic_cast<const MyMessage*>(&m))
            codes.push_back(my->code);
    }
    std::vector<int> codes;
};

class EnginePageTest : public testing::Test
{
protected:
    EnginePageTest()
    {
        folders.effects().createDirectory();
        settings.createFolder();
    }
    // The panel goes first because it holds a reference to the manager. The folder is deleted
    // last, when neither is left to use it.
    ~EnginePageTest() override
    {
        panel.reset();
        manager.reset();
        folders.programFolder.deleteRecursively();
    }

    // Kept apart from the constructor because the panel reads the settings only while it is built;
    // anything a test stores afterwards would not reach the controls.
    void build()
    {
        manager = std::make_unique<sonaro::MyAudioManager>(folders.programFolder,
                                                           std::make_unique<sonaro::FakeVirtualCardDriver>(),
                                                           sonaro::EngineDriverAbi::Guid{});
        panel = std::make_unique<VSTEffectPanel>(*manager, folders, nullptr, prompts, hostPanel,
                                                 folders.programFolder.getChildFile("images"), settings);
        panel->setSize(850, 700);
    }

    sonaro::RackFolders folders{juce::File::getSpecialLocation(juce::File::tempDirectory)
                                    .getNonexistentChildFile("sonaro-engine-page-" + juce::Uuid().toString(), "")};
    // The path is made from folders, so folders has to stay declared above.
    sonaro::SettingsFile settings{folders.programFolder.getChildFile("setting/set.ini").getFullPathName()};
    sonaro::testing::FakeRackPrompts prompts;
    EffectPageRecorder hostPanel;
    std::unique_ptr<sonaro::MyAudioManager> manager;
    std::unique_ptr<VSTEffectPanel> panel;
};
} // namespace

TEST_F(EnginePageTest, StoredSwitchesAndVolumesReachTheControlsAndTheEngine)
{
    settings.setInt(IniKeys::MusicVol, 40);
    settings.setInt(IniKeys::MicVol, 150);    // out of range: the default, 100
    settings.setInt(IniKeys::NotMixVol, -1);  // out of range: the default, 70
    settings.setInt(IniKeys::MonitorVol, 0);
    settings.setInt(IniKeys::RecVol, 100);
    settings.setInt(IniKeys::SwitchMonitor, 0); // the engine starts with monitoring on
    // Any value but 0 turns a switch on. The dodge switch is left unstored to check that its
    // default is off.
    settings.setInt(IniKeys::SwitchStereoMix, 5);
    settings.setInt(IniKeys::SwitchVocalCut, 1);
    build();

    const struct
    {
        VSTEffectPanel::KnobIndex knob;
        int expected;
        int engine;
    } volumes[] = {
        {VSTEffectPanel::music, 40, manager->mixer().getMusicVolume()},
        {VSTEffectPanel::mic, 100, manager->mixer().getMicVolume()},
        {VSTEffectPanel::notMixed, 70, manager->mixer().getNotMixVolume()},
        {VSTEffectPanel::monitorKnob, 0, manager->mixer().getMonitorVolume()},
        {VSTEffectPanel::record, 100, manager->mixer().getRecordVolume()},
    };
    for (const auto& v : volumes)
    {
        EXPECT_EQ(panel->knobs[size_t(v.knob)].slider.getValue(), v.expected) << v.knob;
        EXPECT_EQ(v.engine, v.expected) << v.knob;
    }
    EXPECT_FALSE(panel->monitorSwitch.getToggleState());
    EXPECT_FALSE(manager->mixer().isMonitorOn());
    EXPECT_TRUE(panel->stereoMixSwitch.getToggleState());
    EXPECT_TRUE(manager->mixer().isStereoMixOn());
    EXPECT_TRUE(panel->vocalCutSwitch.getToggleState());
    EXPECT_TRUE(manager->link().treatments().isVocalCutOn());
    EXPECT_FALSE(panel->dodgeSwitch.getToggleState());
    EXPECT_FALSE(manager->link().treatments().isDodgeOn());
    EXPECT_EQ(panel->currentEffect.getText(), juce::String::fromUTF8("当前音效:[默认]"));
}

TEST_F(EnginePageTest, AKnobSetsTheEngineAtOnceAndIsWrittenWhenReleased)
{
    build();
    auto& knob = panel->knobs[VSTEffectPanel::mic].slider;
    // The slider rounds to the nearest step, halves upwards: 37 / 2 = 18.5 becomes 19 steps, 38.
    // The synchronous notification makes onValueChange run before setValue returns.
    knob.setValue(37.0, juce::sendNotificationSync); // steps of 2
    EXPECT_EQ(knob.getValue(), 38.0);
    EXPECT_EQ(manager->mixer().getMicVolume(), 38);
    EXPECT_EQ(settings.getInt(IniKeys::MicVol), 100) << "written only on release";

    // No mouse is involved, so the release is played by calling the callback. The assertion comes
    // first because calling an empty std::function throws.
    ASSERT_TRUE(knob.onDragEnd);
    knob.onDragEnd();
    EXPECT_EQ(settings.getInt(IniKeys::MicVol), 38);
}

TEST_F(EnginePageTest, ASwitchSetsTheEngineAndIsWrittenAtEachClick)
{
    build();
    const struct
    {
        sonaro::MyToggle& toggle;
        const sonaro::IniKey& key;
        std::function<bool()> engine;
    } switches[] = {
        {panel->monitorSwitch, IniKeys::SwitchMonitor, [this] { return manager->mixer().isMonitorOn(); }},
        {panel->stereoMixSwitch, IniKeys::SwitchStereoMix, [this] { return manager->mixer().isStereoMixOn(); }},
        {panel->vocalCutSwitch, IniKeys::SwitchVocalCut,
         [this] { return manager->link().treatments().isVocalCutOn(); }},
        {panel->dodgeSwitch, IniKeys::SwitchDodge, [this] { return manager->link().treatments().isDodgeOn(); }},
    };
    for (const auto& s : switches)
    {
        // The first click is expected to turn each switch on, so all four must start off. For
        // monitoring this relies on the page having passed the stored default to the engine, which
        // itself starts with it on.
        for (const bool expected : {true, false})
        {
            s.toggle.triggerClick();
            sonaro::test::dispatchPendingMessages();
            EXPECT_EQ(s.toggle.getToggleState(), expected) << s.key.name;
            EXPECT_EQ(s.engine(), expected) << s.key.name;
            EXPECT_EQ(settings.getInt(s.key), expected ? 1 : 0) << s.key.name;
        }
    }
}

TEST_F(EnginePageTest, TheEngineSwitchFlipsAndAsksTheHostPanel)
{
    build();
    panel->engineToggle.triggerClick();
    sonaro::test::dispatchPendingMessages();
    EXPECT_EQ(hostPanel.codes, std::vector<int>{25});
    EXPECT_TRUE(panel->engineToggle.isOn());

    // The engine did not start: the host panel sets it back off.
    panel->engineToggle.setOn(false);
    // setOn sends no message, so only clicks add codes. Both clicks are queued before the loop
    // runs and are then handled in order: on gives 25, off gives 26.
    panel->engineToggle.triggerClick();
    panel->engineToggle.triggerClick();
    sonaro::test::dispatchPendingMessages();
    EXPECT_EQ(hostPanel.codes, (std::vector<int>{25, 25, 26}));
    EXPECT_FALSE(panel->engineToggle.isOn());
}

TEST_F(EnginePageTest, TheRacksEffectNameIsShown)
{
    build();
    panel->postMessage(new MyMessage(37, 0, juce::String::fromUTF8("人声/清亮")));
    sonaro::test::dispatchPendingMessages();
    EXPECT_EQ(panel->currentEffect.getText(), juce::String::fromUTF8("当前效果:人声/清亮"));
}

TEST(VolColorBar, TheBarFallsSlowlyAndThePeakMarkHoldsAboveIt)
{
    sonaro::VolColorBar bar;
    // level, then the bar and the mark after one step, worked out by hand
    const struct
    {
        double level, bar, hold;
    } steps[] = {
        {0.5, 0.5, 0.75},  // both jump up: the mark to 1.5 × the level
        {0.0, 0.48, 0.74}, // both fall: 0.02 and 0.01 a step
        {0.4, 0.46, 0.73}, // the level is below the bar and its 0.6 below the mark
        {0.8, 0.8, 1.0},   // the mark stops at 1
        {0.7, 0.78, 1.0},  // 1.05 is above the mark: back to 1
        {0.0, 0.76, 0.99},
    };
    // The rows build on each other and can't be reordered: the third bar value, 0.46, is 0.48 less
    // one fall of 0.02. The tolerance is for these repeated subtractions, which are not exact in
    // binary.
    for (const auto& s : steps)
    {
        bar.setLevel(s.level);
        bar.advance();
        EXPECT_NEAR(bar.bar(), s.bar, 1e-12) << s.level;
        EXPECT_NEAR(bar.hold(), s.hold, 1e-12) << s.level;
    }
}
