#include "engine/EngineController.h"

#include "engine/EndpointNames.h"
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
    int count = 0;
    for (const auto& f : filters)
        if (!EndpointNames::isVirtualCard(f.friendlyName))
            ++count;
    return count;
}
} // namespace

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
    return utf8("没有找到播放设备(耳机或音箱)。请接好耳机后再打开音效引擎。");
}

juce::String EngineController::deviceFailedText(const juce::String& error)
{
    return utf8("音效引擎打开声卡失败: ") + error;
}

int EngineController::start()
{
    if (running)
        return 0;
    cardLists = parts.listCards();

    if (!endpointSwitch.isVirtualCardInstalled())
    {
        parts.warnings.warn(virtualCardMissingText());
        return virtualCardMissing;
    }
    const bool playbackMissing = realCards(cardLists.render) == 0;
    const bool recordingMissing = realCards(cardLists.capture) == 0;
    if (playbackMissing || recordingMissing)
    {
        parts.warnings.warn(noRealCardsText(playbackMissing, recordingMissing));
        return realCardsMissing;
    }

    endpointSwitch.hideVirtualCard();
    endpointSwitch.saveDefaults();
    endpointSwitch.showVirtualCard();
    hidden = endpointSwitch.takeOver();

    writeDriverConfiguration();
    keepServerCardsOn();
    juce::Thread::sleep(parts.settleMs);
    if (!openDevice())
    {
        parts.manager.closeEngineDevice();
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
    parts.manager.closeEngineDevice();
    giveEndpointsBack();
    running = false;
}

void EngineController::restart()
{
    if (!running)
        return;
    parts.manager.closeEngineDevice();
    cardLists = parts.listCards();
    writeDriverConfiguration();
    juce::Thread::sleep(parts.settleMs);
    // A device that does not open again leaves the engine running without
    // one, as a failed open at start would not: the switch stays on and the
    // user can choose other cards or switch it off.
    openDevice();
}

void EngineController::writeDriverConfiguration()
{
    choice = DriverConfiguration::write(parts.registry, cardLists, parts.programPath,
                                        parts.settings.getInt(IniKeys::BufferSize),
                                        parts.settings.getString(IniKeys::DefaultInternalPlayDevice, 500).toStdString(),
                                        parts.settings.getString(IniKeys::DefaultInternalRecordDevice, 500).toStdString());
}

bool EngineController::openDevice()
{
    const juce::String error = parts.manager.openEngineDevice(2, 2);
    if (error.isNotEmpty())
    {
        parts.warnings.warn(deviceFailedText(error));
        return false;
    }
    parts.manager.sendChangeMessage();
    return true;
}

void EngineController::keepServerCardsOn()
{
    static constexpr std::string_view serverPrefix = "pulse:";
    for (const auto* path : {&choice.playPath, &choice.recordPath})
    {
        if (!path->starts_with(serverPrefix))
            continue;
        const std::string id = path->substr(serverPrefix.size());
        if (const auto it = std::find(hidden.begin(), hidden.end(), id); it != hidden.end())
        {
            endpointSwitch.giveBack({id});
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
}

} // namespace sonaro
