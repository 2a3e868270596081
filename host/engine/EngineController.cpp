/*
 * Switches the desktop over to the virtual card, opens the engine device behind it and takes both
 * back. start() makes its checks before it touches the desktop's endpoints; stop() and a failed
 * open share giveEndpointsBack(). What takeOver() switched off is kept in hidden, which
 * keepServerCardsOn() trims and giveEndpointsBack() empties. The desktop's defaults are recorded
 * before the switch and still steer the card choice when restart() writes the configuration again.
 * Device calls go through runOnMessageThread(), and a false answer from it means that the call did
 * not run.
 */
#include "engine/EngineController.h"

#include "engine/EndpointNames.h"
#include "engine/EngineRunningMarker.h"
#include "engine/RestoreDevices.h"
#include "engine/MessageThreadCall.h"
#include "engine/MyAudioManager.h"
#include "settings/Utf8.h"

#include <algorithm>

namespace sonaro
{
namespace
{
/** Filters that are real sound cards: not the virtual card's own. */
int realCards(const std::vector<SoundCardFilter>& filters)
{
    // The virtual card can appear in the same lists as the hardware, so a list that is not empty
    // proves nothing. "Speakers (Realtek)" next to the virtual card counts as 1, the virtual card
    // alone as 0.
    int count = 0;
    for (const auto& f : filters)
        if (!EndpointNames::isVirtualCard(f.friendlyName))
            ++count;
    return count;
}
} // namespace

// The switch is built from parts and not from p, which has been moved from by then. This relies on
// parts being declared before endpointSwitch in the class.
EngineController::EngineController(Parts p) : parts(std::move(p)), endpointSwitch(parts.endpoints, parts.settings)
{
}

juce::String EngineController::virtualCardMissingText()
{
    return utf8("没有找到Sonaro虚拟设备, 音效引擎无法打开。请重新安装音效平台后再试。");
}

juce::String EngineController::noRealCardsText(bool playbackMissing, bool recordingMissing)
{
    if (playbackMissing && recordingMissing)
        return utf8("没有找到声卡: 既没有播放设备也没有录音设备。请接好耳机和麦克风后再打开音效引擎。");
    if (recordingMissing)
        return utf8("没有找到录音设备(麦克风)。请接好麦克风后再打开音效引擎。");
    // Also the answer when neither flag is set, so callers ask only when something is missing.
    return utf8("没有找到播放设备(耳机或音箱)。请接好耳机后再打开音效引擎。");
}

juce::String EngineController::deviceFailedText(const juce::String& error)
{
    return utf8("音效引擎打开声卡失败: ") + error;
}

int EngineController::start()
{
    // A second pass would overwrite hidden with a list that lacks the endpoints already off, and
    // stop() would then leave them off.
    if (running)
        return 0;
    // The service is started only when there is one and the card is missing. The flag merely picks
    // the warning text; whether start goes on is decided by the fresh check below.
    const bool cardServiceFailed = parts.cardService != nullptr && !endpointSwitch.isVirtualCardInstalled()
        && !parts.cardService->start([this] { return endpointSwitch.isVirtualCardInstalled(); });
    cardLists = parts.listCards();

    if (!endpointSwitch.isVirtualCardInstalled())
    {
        parts.warnings.warn(cardServiceFailed ? utf8(CardServiceStarter::failedText().c_str())
                                              : virtualCardMissingText());
        return virtualCardMissing;
    }
    const bool playbackMissing = realCards(cardLists.render) == 0;
    const bool recordingMissing = realCards(cardLists.capture) == 0;
    if (playbackMissing || recordingMissing)
    {
        parts.warnings.warn(noRealCardsText(playbackMissing, recordingMissing));
        return realCardsMissing;
    }

    // Everything that records the desktop has to happen between hiding the card here and
    // takeOver(), after which the defaults are the card's.
    endpointSwitch.hideVirtualCard();
    endpointSwitch.saveDefaults();
    desktopPlay = parts.endpoints.defaultEndpoint(EndpointFlow::playback, EndpointRole::multimedia);
    desktopRecord = parts.endpoints.defaultEndpoint(EndpointFlow::recording, EndpointRole::multimedia);
    // The desktop as it is now, for a restore after this run; then the mark
    // that a run is under way, before anything is switched over.
    if (parts.snapshotFile != juce::File())
        RestoreDevices::saveSnapshot(parts.endpoints, parts.snapshotFile);
    if (parts.runningMarker != juce::File())
        EngineRunningMarker::write(parts.runningMarker);
    endpointSwitch.showVirtualCard();
    hidden = endpointSwitch.takeOver();

    writeDriverConfiguration();
    // Needs both results from above: choice from the configuration just written and hidden from
    // takeOver().
    keepServerCardsOn();
    juce::Thread::sleep(parts.settleMs);
    if (!openDevice())
    {
        // Needed although the open failed, because openDevice() has already started the link.
        closeDevice();
        giveEndpointsBack();
        return deviceFailed;
    }
    running = true;
    return 0;
}

void EngineController::stop()
{
    if (!running)
        return;
    closeDevice();
    giveEndpointsBack();
    running = false;
}

juce::String EngineController::serverLostText()
{
    return utf8("声音服务已停止或重新启动, 音效引擎已关闭, 需要时请重新打开。");
}

juce::String EngineController::stopAfterServerLoss()
{
    // Does nothing when the engine is not running, but the wait and the restore below still take
    // place.
    stop();
    // The server that comes back (or its replacement) may take a moment to
    // show its devices again.
    const auto listed = RestoreDevices::listedEndpoints(parts.snapshotFile);
    const auto allThere = [&]
    {
        std::vector<std::string> present;
        for (const auto flow : {EndpointFlow::playback, EndpointFlow::recording})
            for (const auto& endpoint : parts.endpoints.list(flow))
                present.push_back(endpoint.id);
        // all_of() is true for an empty snapshot list, so without this check a server that shows
        // nothing yet would count as back.
        if (present.empty())
            return false;
        return std::all_of(listed.begin(), listed.end(), [&](const std::string& id)
                           { return std::find(present.begin(), present.end(), id) != present.end(); });
    };
    // Counts the sleeps, not the clock: 10000 allows at most 50 sleeps of 200 ms, and 0 skips the
    // wait. The restore follows even when time runs out, and missing collects what was not there.
    for (int waited = 0; waited < parts.serverWaitMs && !allThere(); waited += 200)
        juce::Thread::sleep(200);
    RestoreDevices::Missing missing;
    const auto result = RestoreDevices::emergencyRestore(parts.endpoints, parts.snapshotFile, &missing);
    // Hidden again after the restore, since a new server may bring the card back switched on.
    endpointSwitch.hideVirtualCard();
    return serverLostText() + "\n" + RestoreDevices::message(result, missing);
}

void EngineController::restart()
{
    if (!running)
        return;
    if (!closeDevice())
        return; // the program is ending: the device stays with its owner
    cardLists = parts.listCards();
    writeDriverConfiguration();
    juce::Thread::sleep(parts.settleMs);
    // A device that does not open again leaves the engine running without
    // one, as a failed open at start would not: the switch stays on and the
    // user can choose other cards or switch it off.
    openDevice();
}

std::string EngineController::preferredCard(const IniKey& key, const std::vector<SoundCardFilter>& filters,
                                           const std::optional<std::string>& desktopDefault) const
{
    const std::string stored = parts.settings.getString(key, 500).toStdString();
    if (!stored.empty() || !desktopDefault)
        return stored;
    // For example, with nothing stored and the default "speakers", an entry "pulse:speakers" whose
    // alsaPath is "hw:0,0" leads to "hw:0,0".
    return DriverConfiguration::cardOfEndpoint(filters, *desktopDefault);
}

void EngineController::writeDriverConfiguration()
{
    choice = DriverConfiguration::write(parts.registry, cardLists, parts.programPath,
                                        parts.settings.getInt(IniKeys::BufferSize),
                                        preferredCard(IniKeys::DefaultInternalPlayDevice, cardLists.render, desktopPlay),
                                        preferredCard(IniKeys::DefaultInternalRecordDevice, cardLists.capture,
                                                      desktopRecord));
}

bool EngineController::openDevice()
{
    parts.manager.startLink();
    juce::String error;
    const bool ran = runOnMessageThread([&] {
        error = parts.manager.openDevice(2, 2);
        if (error.isEmpty())
            parts.manager.sendChangeMessage();
    });
    // Tested before error, which is still empty when the call never ran and would pass for
    // success.
    if (!ran)
        return false; // the program is ending: no box
    if (error.isNotEmpty())
    {
        parts.warnings.warn(deviceFailedText(error));
        return false;
    }
    return true;
}

bool EngineController::closeDevice()
{
    // Given up only while the program ends; the device's owner closes it and the
    // link then, in this order.
    if (!runOnMessageThread([&] { parts.manager.closeDevice(); }))
        return false;
    parts.manager.stopLink();
    return true;
}

void EngineController::keepServerCardsOn()
{
    static constexpr std::string_view serverPrefix = "pulse:";
    for (const auto* path : {&choice.playPath, &choice.recordPath})
    {
        if (!path->starts_with(serverPrefix))
            continue;
        // "pulse:speakers" gives the id "speakers". An id that is not in hidden was not switched
        // off by takeOver() and is left alone.
        const std::string id = path->substr(serverPrefix.size());
        if (const auto it = std::find(hidden.begin(), hidden.end(), id); it != hidden.end())
        {
            endpointSwitch.giveBack({id});
            // Already on again, so giveEndpointsBack() need not handle it; a second path with the
            // same id finds nothing here.
            hidden.erase(it);
        }
    }
}

void EngineController::giveEndpointsBack()
{
    endpointSwitch.giveBack(hidden);
    hidden.clear();
    endpointSwitch.restoreDefaults();
    endpointSwitch.hideVirtualCard();
    // Removed last: if the program dies before this point, the marker is still there for the next
    // start to act on.
    if (parts.runningMarker != juce::File())
        EngineRunningMarker::remove(parts.runningMarker);
}

} // namespace sonaro
