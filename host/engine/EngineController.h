#pragma once

#include "engine/DriverConfiguration.h"
#include "engine/EndpointSwitch.h"
#include "platform/CardServiceStarter.h"
#include "platform/Registry.h"
#include "platform/SoundCardFilters.h"
#include "settings/SettingsFile.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sonaro
{

class MyAudioManager;

/** The warning boxes of the engine's start; shown without waiting for the
    user (the engine thread must not block on them). */
class EngineWarnings
{
public:
    virtual ~EngineWarnings() = default;
    virtual void warn(const juce::String& text) = 0;
};

/** Switches the engine on and off and over to other cards. Start checks the
    virtual card and the real cards, makes the virtual card the system's
    default and switches the other endpoints off, writes the driver's
    configuration and opens the engine device; a device that does not open
    undoes all of it. Stop puts the endpoints back. Runs on one thread, the
    engine thread or the message thread; the device's open and close are
    handed to the message thread and waited for (the link and the endpoints
    stay with the calling thread). An engine thread asked to exit while it waits
    for the message thread gives its start up as a failed open, without a box.

    Before it changes anything, Start rewrites the emergency restore's
    snapshot and writes the running marker; Stop (and a failed Start) removes
    the marker once everything is back. With no card chosen ("默认设备"), the
    engine takes the desktop's default playback and recording devices as they
    were before the switch, when they are real cards. */
class EngineController
{
public:
    struct Parts
    {
        MyAudioManager& manager;
        SystemEndpoints& endpoints;
        Registry& registry;
        SettingsFile settings;
        EngineWarnings& warnings;
        std::function<SoundCardFilters()> listCards = &SoundCardFilters::list;
        /** The program's own path, written into the driver's configuration. */
        std::string programPath;
        /** How long the driver is given to take its configuration. */
        int settleMs = 500;
        /** The emergency restore's snapshot, rewritten at every switch-on;
            none when empty. */
        juce::File snapshotFile = {};
        /** The file that says the engine has the desktop switched over
            (EngineRunningMarker); none when empty. */
        juce::File runningMarker = {};
        /** How long a stop after the sound server went waits for it to be back. */
        int serverWaitMs = 10000;
        /** Starts the virtual card's service when its devices are missing; none when null. */
        CardServiceStarter* cardService = nullptr;
    };

    /** Start's answers that are not 0 (running). */
    enum StartFailure
    {
        virtualCardMissing = -1,
        realCardsMissing = -2,
        deviceFailed = -3
    };

    explicit EngineController(Parts parts);

    /** 0 when the engine runs (at once when it ran already), else a StartFailure. */
    int start();
    void stop();
    /** After the sound server went away (stopped or restarted) with the
        engine on: stops the engine, waits up to serverWaitMs for a server
        that lists every endpoint of the snapshot again, gives the desktop
        back from the snapshot and answers the text that tells the user what
        happened and what could not be given back. */
    juce::String stopAfterServerLoss();
    /** With the engine running: the device is closed and opened again on the
        cards of the settings. No endpoint changes. */
    void restart();

    bool isRunning() const { return running; }
    /** The cards found at the last start, and the ones the driver was given. */
    const SoundCardFilters& cards() const { return cardLists; }
    const DriverConfiguration::Choice& chosenCards() const { return choice; }

    /** The warning texts. */
    static juce::String virtualCardMissingText();
    static juce::String noRealCardsText(bool playbackMissing, bool recordingMissing);
    static juce::String deviceFailedText(const juce::String& error);
    static juce::String serverLostText();

private:
    void writeDriverConfiguration();
    /** A chosen card that the driver reaches through the sound server (a
        sink or source without an ALSA card of its own) is switched on again:
        switched off, it would give the driver's stream nothing. */
    void keepServerCardsOn();
    /** Starts the link, then opens the device on the message thread. */
    bool openDevice();
    /** Closes the device on the message thread, then the link; false (neither
        closed) when the message thread was not waited for (the program ends). */
    bool closeDevice();
    void giveEndpointsBack();
    /** The card of the stored choice, else the desktop's default of before
        the switch (when it is a real card), else nothing: the driver's
        configuration then chooses in its own order. */
    std::string preferredCard(const IniKey& key, const std::vector<SoundCardFilter>& filters,
                              const std::optional<std::string>& desktopDefault) const;

    Parts parts;
    EndpointSwitch endpointSwitch;
    SoundCardFilters cardLists;
    DriverConfiguration::Choice choice;
    std::vector<std::string> hidden;
    /** The desktop's default playback and recording endpoints at the last
        switch-on, before the virtual card took them. */
    std::optional<std::string> desktopPlay, desktopRecord;
    bool running = false;
};

} // namespace sonaro
