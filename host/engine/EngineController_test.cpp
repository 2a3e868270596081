/*
 * Runs the controller and the device manager against in-memory endpoints, an in-memory registry
 * and a test driver library copied into a temporary folder. Most checks compare stateOf(endpoints)
 * from before a run with the state after it, since a run must leave the desktop as it was found.
 * What the system shows (endpoints) and what the driver sees (cards) are arranged separately, and
 * a test may change either between runs. Tests that go through EngineThread have to deliver
 * messages themselves, because the controller hands its device calls to the message thread. The
 * later tests replace the fixture's controller with one that also keeps a snapshot and a running
 * marker.
 */
#include "engine/EngineController.h"

#include "engine/EngineRunningMarker.h"
#include "engine/EngineThread.h"
#include "engine/MyAudioManager.h"
#include "engine/testing/EndpointMachine.h"
#include "engine/testing/FakeVirtualCardDriver.h"
#include "engine/testing/TestEngineDriver.h"
#include "platform/fakes/MemoryRegistry.h"
#include "settings/MyMessage.h"
#include "settings/testing/MessageLoop.h"

#include <gtest/gtest.h>

#include <thread>

using namespace sonaro;
using sonaro::testing::addMachine;
using sonaro::testing::stateOf;

namespace
{
// Takes the place of the warning boxes and keeps the texts in order, so that a test can check what
// was said and how often.
struct RecordedWarnings : EngineWarnings
{
    void warn(const juce::String& text) override { texts.add(text); }
    juce::StringArray texts;
};

// The tests tell cards apart by path and name, so the other fields get the same values for every
// card. A test that needs an ALSA path sets it afterwards.
SoundCardFilter filter(const char* path, const char* name)
{
    return {path, "USB\\VID_1", name, 1, {}};
}

/** The cards of the machine in EndpointMachine.h as the driver sees them. */
SoundCardFilters machineCards()
{
    // In both lists the real card comes first and the virtual card second. The failed-start cases
    // rely on this when they erase the first entry to take the real card away.
    SoundCardFilters cards;
    cards.render = {filter("hw:0", "Speakers (Realtek)"), filter("card", "Sonaro虚拟设备 (SNVAD)")};
    cards.capture = {filter("hw:0c", "Microphone (Realtek)"), filter("card-mic", "Sonaro虚拟设备 麦克风 (SNVAD)")};
    return cards;
}

class EngineControllerTest : public ::testing::Test
{
public:
    // Leaves the controller unbuilt, so that a test can rearrange cards and endpoints before it
    // calls build().
    EngineControllerTest()
    {
        folder.createDirectory();
        settings.createFolder();
        addMachine(endpoints);
    }
    ~EngineControllerTest() override
    {
        // The controller holds a reference to the manager, so it goes first. The folder contains
        // the driver copy and is deleted once the manager is gone.
        controller.reset();
        manager.reset();
        folder.deleteRecursively();
    }

    /** The engine with the test driver in its folder, or with none (the device does not open). */
    void build(bool withDriver = true)
    {
        if (withDriver)
        {
            // Without this copy the device does not open, which is how the tests bring about a
            // failed open.
            ASSERT_TRUE(juce::File(SONARO_TEST_DRIVER).copyFileTo(folder.getChildFile("rirUdizo.so")));
        }
        auto card = std::make_unique<FakeVirtualCardDriver>();
        card->present = false;
        manager = std::make_unique<MyAudioManager>(folder, std::move(card), engine_test::testDriverClassId);
        // The closing 0 is settleMs, so starts and restarts do not pause. The members after it
        // keep their defaults: no snapshot, no marker and no card service. The lambda reads the
        // cards member at each call, so changes made after build() count from the next start or
        // restart.
        controller = std::make_unique<EngineController>(EngineController::Parts{
            *manager, endpoints, registry, settings, warnings, [this] { return cards; },
            folder.getChildFile("sonaro").getFullPathName().toStdString(), 0});
    }

    // The Uuid in the name keeps test runs on the same machine out of each other's folders.
    // Declared before settings, whose path is built from it.
    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile("engine-" + juce::Uuid().toString(), "");
    SettingsFile settings{folder.getChildFile("setting/set.ini").getFullPathName()};
    MemoryEndpoints endpoints;
    MemoryRegistry registry;
    RecordedWarnings warnings;
    SoundCardFilters cards = machineCards();
    std::unique_ptr<MyAudioManager> manager;
    std::unique_ptr<EngineController> controller;
};
} // namespace

TEST_F(EngineControllerTest, StartTakesTheEndpointsOverAndOpensTheDeviceStopGivesEverythingBack)
{
    build();
    const auto before = stateOf(endpoints);

    ASSERT_EQ(controller->start(), 0);
    EXPECT_TRUE(controller->isRunning());
    EXPECT_NE(manager->getCurrentAudioDevice(), nullptr);
    EXPECT_TRUE(warnings.texts.isEmpty());
    auto running = stateOf(endpoints);
    EXPECT_EQ(running["default 0/1"], "card");
    EXPECT_EQ(running["default 1/2"], "card-mic");
    EXPECT_EQ(running["speakers"], "off");
    EXPECT_EQ(running["mic"], "off");
    EXPECT_EQ(running["listen"], "on");
    EXPECT_TRUE(registry.keyExists(DriverConfiguration::baseKey));
    // These are the only real cards in the two lists, so the virtual card's entries were passed
    // over.
    EXPECT_EQ(controller->chosenCards().playPath, "hw:0");
    EXPECT_EQ(controller->chosenCards().recordPath, "hw:0c");

    // A second start changes nothing.
    const int changes = endpoints.changes;
    EXPECT_EQ(controller->start(), 0);
    EXPECT_EQ(endpoints.changes, changes);

    controller->stop();
    EXPECT_FALSE(controller->isRunning());
    EXPECT_EQ(manager->getCurrentAudioDevice(), nullptr);
    // The whole state is compared, the defaults as well as which endpoints are on.
    EXPECT_EQ(stateOf(endpoints), before);
}

TEST_F(EngineControllerTest, CardsTheDriverReachesThroughTheSoundServerStayOn)
{
    // The virtual card has no entry here and the start still succeeds: start() looks for it among
    // the endpoints, and these lists only have to show one real card in each direction.
    cards.render = {filter("pulse:speakers", "Speakers (Realtek)")};
    cards.capture = {filter("pulse:usb-mic", "USB Microphone")};
    build();
    const auto before = stateOf(endpoints);

    ASSERT_EQ(controller->start(), 0);
    auto running = stateOf(endpoints);
    // takeOver() switched both of these off with the rest. keepServerCardsOn() then cut "pulse:"
    // from the chosen paths and gave "speakers" and "usb-mic" back.
    EXPECT_EQ(running["speakers"], "on");
    EXPECT_EQ(running["usb-mic"], "on");
    EXPECT_EQ(running["hdmi"], "off");
    EXPECT_EQ(running["mic"], "off");
    // Being switched on again does not make the speakers the default; programs still play into the
    // virtual card.
    EXPECT_EQ(running["default 0/1"], "card");

    controller->stop();
    // Holds although the two ids were dropped from the list of hidden endpoints, because they were
    // already on when the engine stopped.
    EXPECT_EQ(stateOf(endpoints), before);
}

TEST_F(EngineControllerTest, FailedStartsWarnAndLeaveTheSystemAsItWas)
{
    // Each case begins with the full machine, and arrange or a driver left out breaks one thing.
    // An empty warning means that only the fixed beginning of the text is compared, because the
    // rest is the device's own error.
    const struct
    {
        const char* name;
        std::function<void(EngineControllerTest&)> arrange;
        bool withDriver;
        int result;
        juce::String warning;
    } cases[] = {
        {"no virtual card",
         [](EngineControllerTest& t)
         {
             t.endpoints = MemoryEndpoints();
             t.endpoints.add(EndpointFlow::playback, "speakers", "Speakers");
             t.endpoints.add(EndpointFlow::recording, "mic", "Microphone");
         },
         true, EngineController::virtualCardMissing, EngineController::virtualCardMissingText()},
        {"no real cards", [](EngineControllerTest& t) { t.cards.render.erase(t.cards.render.begin());
                                                        // The virtual card's entries stay in both lists, so
                                                        // the start has to be refused by realCards() and not
                                                        // because a list is empty.
                                                        t.cards.capture.erase(t.cards.capture.begin()); },
         true, EngineController::realCardsMissing, EngineController::noRealCardsText(true, true)},
        {"no microphone", [](EngineControllerTest& t) { t.cards.capture.erase(t.cards.capture.begin()); }, true,
         EngineController::realCardsMissing, EngineController::noRealCardsText(false, true)},
        {"no headphones", [](EngineControllerTest& t) { t.cards.render.erase(t.cards.render.begin()); }, true,
         EngineController::realCardsMissing, EngineController::noRealCardsText(true, false)},
        {"the device does not open", [](EngineControllerTest&) {}, false, EngineController::deviceFailed, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        endpoints = MemoryEndpoints();
        addMachine(endpoints);
        cards = machineCards();
        warnings.texts.clear();
        // Both are taken down before the driver copy is deleted and before build() makes new ones,
        // the controller first because it refers to the manager.
        controller.reset();
        manager.reset();
        // The case before has left its copy here. If it stayed, the last case would find a driver
        // and open the device.
        folder.getChildFile("rirUdizo.so").deleteFile();
        // Runs before build() and before the state is recorded, so that the comparison is with the
        // machine as the case arranged it.
        c.arrange(*this);
        build(c.withDriver);
        const auto before = stateOf(endpoints);

        EXPECT_EQ(controller->start(), c.result);
        EXPECT_FALSE(controller->isRunning());
        EXPECT_EQ(manager->getCurrentAudioDevice(), nullptr);
        // In the first four cases nothing was switched over. In the last one the takeover was
        // complete and had to be undone.
        EXPECT_EQ(stateOf(endpoints), before);
        // Fatal on a mismatch, because texts[0] is read next. A single text also shows that one
        // failure does not produce two boxes.
        ASSERT_EQ(warnings.texts.size(), 1);
        if (c.warning.isNotEmpty())
            EXPECT_EQ(warnings.texts[0], c.warning);
        else
            EXPECT_TRUE(warnings.texts[0].startsWith(EngineController::deviceFailedText({})));
    }
}

TEST_F(EngineControllerTest, RestartReopensTheDeviceWithoutTouchingTheEndpoints)
{
    build();
    controller->restart(); // not running: nothing
    EXPECT_EQ(manager->getCurrentAudioDevice(), nullptr);

    ASSERT_EQ(controller->start(), 0);
    const auto running = stateOf(endpoints);
    // The state alone would not show an endpoint switched off and on again; the counter does.
    const int changes = endpoints.changes;
    controller->restart();
    EXPECT_TRUE(controller->isRunning());
    EXPECT_NE(manager->getCurrentAudioDevice(), nullptr);
    EXPECT_EQ(endpoints.changes, changes);
    EXPECT_EQ(stateOf(endpoints), running);
    controller->stop();
}

TEST_F(EngineControllerTest, TheEngineThreadAnswersEachRequestWithItsMessage)
{
    build();
    struct Recorder : juce::MessageListener
    {
        void handleMessage(const juce::Message& m) override
        {
            // Messages of other types are passed over, so only the engine thread's answers are
            // counted.
            if (auto* my = dynamic_cast<const MyMessage*>(&m))
                answers.push_back({my->code, my->intValue});
        }
        std::vector<std::pair<int, int>> answers;
    } hostPanel;
    EngineThread thread(*controller, hostPanel, 0);

    const auto answerCount = [&](size_t n)
    {
        // Delivering messages does two jobs: it runs the device calls the engine thread is waiting
        // for, and it brings in the answer. The limit of 500 rounds turns a lost answer into a
        // failed check instead of an endless wait.
        for (int i = 0; i < 500 && hostPanel.answers.size() < n; ++i)
            sonaro::test::dispatchPendingMessages();
        return hostPanel.answers.size();
    };
    thread.request(EngineThread::startEngine);
    ASSERT_EQ(answerCount(1), 1u);
    thread.request(EngineThread::restartEngine);
    ASSERT_EQ(answerCount(2), 2u);
    thread.request(EngineThread::stopEngine);
    ASSERT_EQ(answerCount(3), 3u);
    // Code 32 carries 1 after the start and 0 after the stop, and 34 answers the restart. Waiting
    // for each answer before the next request fixes the order.
    EXPECT_EQ(hostPanel.answers, (std::vector<std::pair<int, int>>{{32, 1}, {34, 0}, {32, 0}}));
    EXPECT_EQ(thread.getThreadName(), "start-engine-thread");
}

namespace
{
/** The host panel's end of the engine thread: the answers it got. */
struct AnswerRecorder : juce::MessageListener
{
    void handleMessage(const juce::Message& m) override
    {
        if (auto* my = dynamic_cast<const MyMessage*>(&m))
            answers.push_back({my->code, my->intValue});
    }
    /** Delivers messages (the engine thread's calls on the message thread among them)
        until n answers have come. */
    size_t waitFor(size_t n)
    {
        // When the rounds run out, the count so far is returned and the caller's comparison fails.
        for (int i = 0; i < 500 && answers.size() < n; ++i)
            sonaro::test::dispatchPendingMessages();
        return answers.size();
    }
    std::vector<std::pair<int, int>> answers;
};
} // namespace

TEST_F(EngineControllerTest, TheEngineThreadLeavesEveryDeviceManagerCallToTheMessageThread)
{
    build();
    const auto before = stateOf(endpoints);
    AnswerRecorder hostPanel;
    EngineThread thread(*controller, hostPanel, 0);

    thread.request(EngineThread::startEngine);
    ASSERT_EQ(hostPanel.waitFor(1), 1u);
    EXPECT_NE(manager->getCurrentAudioDevice(), nullptr);
    // The link runs as long as the device is open: openDevice() starts it first and closeDevice()
    // stops it last.
    EXPECT_TRUE(manager->link().isThreadRunning());
    thread.request(EngineThread::restartEngine);
    ASSERT_EQ(hostPanel.waitFor(2), 2u);
    EXPECT_NE(manager->getCurrentAudioDevice(), nullptr);
    thread.request(EngineThread::stopEngine);
    ASSERT_EQ(hostPanel.waitFor(3), 3u);
    EXPECT_EQ(hostPanel.answers, (std::vector<std::pair<int, int>>{{32, 1}, {34, 0}, {32, 0}}));
    EXPECT_EQ(manager->getCurrentAudioDevice(), nullptr);
    EXPECT_FALSE(manager->link().isThreadRunning());
    EXPECT_EQ(stateOf(endpoints), before);
    // The manager counts the calls made from other threads. Zero here covers the opens and closes
    // of the start, the restart and the stop.
    EXPECT_EQ(manager->callsOffMessageThread(), 0);

    // A start whose device does not open, undone on the engine thread.
    controller.reset();
    manager.reset();
    folder.getChildFile("rirUdizo.so").deleteFile();
    build(false);
    // A new engine thread, because the first one was given the controller that has just been
    // replaced.
    EngineThread failing(*controller, hostPanel, 0);
    failing.request(EngineThread::startEngine);
    // The recorder still holds the three answers from before, so the failed start brings the
    // fourth.
    ASSERT_EQ(hostPanel.waitFor(4), 4u);
    // The same answer as after a stop: the engine is off.
    EXPECT_EQ(hostPanel.answers.back(), (std::pair<int, int>{32, 0}));
    EXPECT_EQ(stateOf(endpoints), before);
    EXPECT_EQ(manager->callsOffMessageThread(), 0);
}

TEST_F(EngineControllerTest, AnEngineThreadEndedWhileItWaitsForTheMessageThreadGivesItsStartUp)
{
    build();
    const auto before = stateOf(endpoints);
    AnswerRecorder hostPanel;
    {
        // The block destroys the thread object before the checks, so nothing runs beside them.
        EngineThread thread(*controller, hostPanel, 0);
        thread.request(EngineThread::startEngine);
        // The link starts just before the device is handed to the message thread,
        // which is busy here ending the engine thread (as the panel's destructor does).
        while (!manager->link().isThreadRunning() && thread.isThreadRunning())
            std::this_thread::yield();
        // Waits without a time limit while no messages are delivered, so the device call cannot
        // run. The test gets past this line only if the engine thread gives up waiting when it is
        // asked to exit.
        thread.stopThread(-1);
    }
    sonaro::test::dispatchPendingMessages(); // the call given up: delivered, not run
    EXPECT_FALSE(controller->isRunning());
    EXPECT_EQ(manager->getCurrentAudioDevice(), nullptr);
    // closeDevice() was given up as well, but the endpoints do not depend on the message thread
    // and were put back by the engine thread.
    EXPECT_EQ(stateOf(endpoints), before);
    EXPECT_TRUE(warnings.texts.isEmpty()) << warnings.texts.joinIntoString("\n");
    EXPECT_EQ(manager->callsOffMessageThread(), 0);
    // The link is still running at this point: closeDevice() returns before stopLink() when its
    // call did not run.
    manager->closeEngineDevice(); // the owner's close: the link too
    EXPECT_FALSE(manager->link().isThreadRunning());
}

TEST_F(EngineControllerTest, WithNoCardChosenTheEngineTakesTheDesktopsDefaultsOfBeforeTheSwitch)
{
    // A USB webcam and headset come first in the driver's own order; the
    // desktop's defaults are the built-in speakers and microphone, which the
    // sound server shows as devices of ALSA card 0.
    const auto serverEntry = [](const char* path, const char* name, const char* alsa)
    {
        auto f = filter(path, name);
        f.alsaPath = alsa;
        return f;
    };
    cards.render = {filter("hw:1,0", "USB Headset"), filter("hw:0,0", "Speakers (Realtek)"),
                    serverEntry("pulse:speakers", "Speakers (Realtek)", "hw:0,0"),
                    serverEntry("pulse:hdmi", "HDMI Output", "")};
    cards.capture = {filter("hw:2,0", "USB Webcam"), filter("hw:0,0", "Microphone (Realtek)"),
                     serverEntry("pulse:mic", "Microphone (Realtek)", "hw:0,0"),
                     serverEntry("pulse:usb-mic", "USB Microphone", "")};
    build();

    ASSERT_EQ(controller->start(), 0);
    // The default "speakers" matches the entry "pulse:speakers", and its alsaPath "hw:0,0" is what
    // the driver gets. The driver's own order would have given "hw:1,0", the first in the list.
    EXPECT_EQ(controller->chosenCards().playPath, "hw:0,0");
    EXPECT_EQ(controller->chosenCards().recordPath, "hw:0,0");
    // A restart while the virtual card is the default keeps the desktop's cards.
    controller->restart();
    // restart() uses the defaults recorded by start(); asked now, the system would answer with the
    // virtual card.
    EXPECT_EQ(controller->chosenCards().playPath, "hw:0,0");
    EXPECT_EQ(controller->chosenCards().recordPath, "hw:0,0");
    controller->stop();

    // Defaults without an ALSA card of their own: the server's endpoints.
    for (const auto role : {EndpointRole::multimedia, EndpointRole::communications})
    {
        endpoints.setDefault("hdmi", role);
        endpoints.setDefault("usb-mic", role);
    }
    ASSERT_EQ(controller->start(), 0);
    // With no ALSA path to fall back on, the server's own path is the choice.
    EXPECT_EQ(controller->chosenCards().playPath, "pulse:hdmi");
    EXPECT_EQ(controller->chosenCards().recordPath, "pulse:usb-mic");
    controller->stop();

    // A card the user chose wins over the desktop's default.
    settings.setString(IniKeys::DefaultInternalPlayDevice, "hw:1,0");
    // The controller reads the setting at the start, so a choice stored after build() counts. Only
    // playback was chosen, so recording still follows the desktop's default.
    ASSERT_EQ(controller->start(), 0);
    EXPECT_EQ(controller->chosenCards().playPath, "hw:1,0");
    EXPECT_EQ(controller->chosenCards().recordPath, "pulse:usb-mic");
    controller->stop();

    // A default that is the virtual card's is no real card: the driver's own order.
    settings.setString(IniKeys::DefaultInternalPlayDevice, "");
    // The card is off between runs and is switched on by hand here to be a default at all.
    endpoints.setEnabled("card", true);
    endpoints.setDefault("card", EndpointRole::multimedia);
    // Gives the default "card" an entry to match. Without it, this would only test a default that
    // is not in the list.
    cards.render.push_back(serverEntry("pulse:card", "Sonaro虚拟设备 (SNVAD)", ""));
    ASSERT_EQ(controller->start(), 0);
    // The stored choice was emptied above, so "hw:1,0" comes from its place at the head of the
    // list.
    EXPECT_EQ(controller->chosenCards().playPath, "hw:1,0");
    controller->stop();
}

TEST_F(EngineControllerTest, EverySwitchOnRewritesTheSnapshotAndMarksTheRunUntilSwitchOff)
{
    build();
    const auto snapshot = folder.getChildFile("setting/restore-devices.xml");
    const auto marker = folder.getChildFile("setting/engine-running");
    // Takes the place of the controller from build(), with the same parts plus a snapshot and a
    // marker file.
    controller = std::make_unique<EngineController>(EngineController::Parts{
        *manager, endpoints, registry, settings, warnings, [this] { return cards; },
        folder.getChildFile("sonaro").getFullPathName().toStdString(), 0, snapshot, marker});

    ASSERT_EQ(controller->start(), 0);
    EXPECT_TRUE(marker.existsAsFile());
    const auto first = snapshot.loadFileAsString();
    // The speakers are off and no longer the default by now, so these entries show that the
    // snapshot was written before the takeover.
    EXPECT_TRUE(first.contains("<Device>speakers</Device>"));
    EXPECT_TRUE(first.contains("<DefaultPlayMultimedia>speakers</DefaultPlayMultimedia>"));
    EXPECT_FALSE(first.contains("<Device>card")); // the virtual card is off while the engine is
    controller->stop();
    EXPECT_FALSE(marker.exists());

    // A headset connected between two runs, and made the default.
    endpoints.add(EndpointFlow::playback, "headset", "USB Headset");
    endpoints.setDefault("headset", EndpointRole::multimedia);
    ASSERT_EQ(controller->start(), 0);
    // The headset was not there at the first start, so finding it proves that the file was written
    // anew.
    const auto second = snapshot.loadFileAsString();
    EXPECT_TRUE(second.contains("<Device>headset</Device>"));
    EXPECT_TRUE(second.contains("<DefaultPlayMultimedia>headset</DefaultPlayMultimedia>"));
    controller->stop();

    // A start whose device does not open leaves no marker behind.
    controller.reset();
    manager.reset();
    folder.getChildFile("rirUdizo.so").deleteFile();
    build(false);
    controller = std::make_unique<EngineController>(EngineController::Parts{
        *manager, endpoints, registry, settings, warnings, [this] { return cards; },
        folder.getChildFile("sonaro").getFullPathName().toStdString(), 0, snapshot, marker});
    EXPECT_EQ(controller->start(), EngineController::deviceFailed);
    // start() writes the marker before it tries the device, so its absence shows that the failed
    // start removed it again.
    EXPECT_FALSE(marker.exists());
}

TEST_F(EngineControllerTest, AfterARunThatEndedWithTheEngineOnTheNextStartGivesTheDesktopBackOnce)
{
    build();
    const auto snapshot = folder.getChildFile("setting/restore-devices.xml");
    const auto marker = folder.getChildFile("setting/engine-running");
    const auto makeController = [&]
    {
        controller = std::make_unique<EngineController>(EngineController::Parts{
            *manager, endpoints, registry, settings, warnings, [this] { return cards; },
            folder.getChildFile("sonaro").getFullPathName().toStdString(), 0, snapshot, marker});
    };
    makeController();
    // This run leaves a snapshot of the older desktop without the headset. If the second start
    // kept that one, the restore below would give the wrong state back.
    ASSERT_EQ(controller->start(), 0);
    controller->stop();

    // Devices change between two runs; the second run is killed while it runs.
    endpoints.add(EndpointFlow::playback, "headset", "USB Headset");
    for (const auto role : {EndpointRole::multimedia, EndpointRole::communications})
    {
        endpoints.setDefault("headset", role);
        endpoints.setDefault("usb-mic", role);
    }
    const auto before = stateOf(endpoints);
    ASSERT_EQ(controller->start(), 0);
    // Makes sure the desktop really was switched over; otherwise the equal states at the end would
    // prove nothing.
    ASSERT_NE(stateOf(endpoints), before);
    // Destroying the controller does not stop the engine, so the marker and the switched endpoints
    // stay as a killed program would leave them.
    controller.reset(); // the program ends without a stop
    // The manager outlives the controller here and still has the device open.
    manager->closeEngineDevice();

    const auto notice = giveDesktopBackAfterUnfinishedRun(endpoints, marker, snapshot);
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(*notice, EngineRunningMarker::noticeFor(juce::String::fromUTF8("恢复完成")));
    EXPECT_EQ(stateOf(endpoints), before);
    EXPECT_FALSE(marker.exists());
    // Told once: the next start finds nothing to do.
    const int changes = endpoints.changes;
    // The first call removed the marker, and without it the restore is not run again, although the
    // snapshot file may still be there.
    EXPECT_FALSE(giveDesktopBackAfterUnfinishedRun(endpoints, marker, snapshot).has_value());
    EXPECT_EQ(endpoints.changes, changes);
}

TEST_F(EngineControllerTest, AfterTheSoundServerWentTheEngineStopsAndGivesTheDesktopBackFromTheSnapshot)
{
    build();
    const auto snapshot = folder.getChildFile("setting/restore-devices.xml");
    const auto marker = folder.getChildFile("setting/engine-running");
    EngineController::Parts parts{*manager, endpoints, registry, settings, warnings, [this] { return cards; },
                                  folder.getChildFile("sonaro").getFullPathName().toStdString(), 0, snapshot,
                                  marker};
    // With the default of ten seconds the test would wait in full, because "usb-mic" is in the
    // snapshot and does not come back.
    parts.serverWaitMs = 0;
    controller = std::make_unique<EngineController>(parts);
    const auto before = stateOf(endpoints);
    ASSERT_EQ(controller->start(), 0);

    // A new server: its devices as it starts them (all on, its own defaults),
    // the virtual card's made again by the card service, one microphone not
    // (yet) there.
    endpoints = MemoryEndpoints();
    endpoints.add(EndpointFlow::playback, "speakers", "Speakers (Realtek High Definition Audio)");
    endpoints.add(EndpointFlow::playback, "hdmi", "HDMI Output");
    endpoints.add(EndpointFlow::playback, "card", "Sonaro虚拟设备 (SNVAD)");
    endpoints.add(EndpointFlow::recording, "mic", "Microphone (Realtek)");
    endpoints.add(EndpointFlow::recording, "card-mic", "Sonaro虚拟设备 麦克风 (SNVAD)");
    endpoints.setDefault("hdmi", EndpointRole::multimedia);
    endpoints.setDefault("card-mic", EndpointRole::multimedia);

    const auto text = controller->stopAfterServerLoss();
    EXPECT_FALSE(controller->isRunning());
    EXPECT_EQ(manager->getCurrentAudioDevice(), nullptr);
    EXPECT_FALSE(marker.exists());
    EXPECT_TRUE(text.startsWith(EngineController::serverLostText()));
    EXPECT_TRUE(text.contains(juce::String::fromUTF8("恢复未完成"))) << text;
    // "usb-mic" was on when the snapshot was taken, so the restore looks for it and reports it as
    // missing.
    EXPECT_TRUE(text.contains("usb-mic")) << text;
    const auto after = stateOf(endpoints);
    // The new server came up with "hdmi" and "card-mic" as these defaults; the values from before
    // the run have replaced them.
    EXPECT_EQ(after.at("default 0/1"), before.at("default 0/1"));
    EXPECT_EQ(after.at("default 1/1"), before.at("default 1/1"));
    // The snapshot does not list the card, which was hidden when it was taken. The last step of
    // stopAfterServerLoss() switches it off.
    EXPECT_EQ(after.at("card"), "off");
    EXPECT_EQ(after.at("card-mic"), "off");

    // With every device back, the same gives the whole desktop back.
    endpoints.add(EndpointFlow::recording, "usb-mic", "USB Microphone");
    // Writes a new snapshot that includes "usb-mic", so this time nothing is missing.
    ASSERT_EQ(controller->start(), 0);
    // Plays the part of a server that came back with a default of its own while the engine was on.
    endpoints.setDefault("hdmi", EndpointRole::multimedia);
    EXPECT_EQ(controller->stopAfterServerLoss(),
              EngineController::serverLostText() + "\n" + juce::String::fromUTF8("恢复完成"));
}
