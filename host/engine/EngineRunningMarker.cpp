/*
 * Uses a file's mere existence to tell that an engine run did not end properly. When the marker is
 * found, the system's audio devices are restored from a snapshot, active virtual cards are
 * switched off, the marker is deleted and a notice for the user is returned. Without a marker
 * nothing is touched.
 */
#include "engine/EngineRunningMarker.h"

#include "common/WholeFile.h"
#include "engine/EndpointNames.h"
#include "engine/RestoreDevices.h"
#include "platform/DataPath.h"
#include "platform/ProgramFolder.h"

namespace sonaro
{

juce::File EngineRunningMarker::programFile()
{
    // The path is UTF-8, and juce::String's plain char constructor expects ASCII only.
    return juce::File(juce::String::fromUTF8(ProgramFolder::pathFor(DataPath::engineRunningMarker).c_str()));
}

bool EngineRunningMarker::write(const juce::File& marker)
{
    // The time is for a human reader; the check below never opens the file.
    const juce::String text = "engine running since " + juce::Time::getCurrentTime().toISO8601(true) + "\n";
    return Tessera::Platform::replaceWholeFile(marker.getFullPathName().toStdString(), text.toStdString(), 0644);
}

void EngineRunningMarker::remove(const juce::File& marker)
{
    marker.deleteFile();
}

juce::String EngineRunningMarker::noticeFor(const juce::String& restoreMessage)
{
    return juce::String::fromUTF8("上次程序在音效引擎运行时意外退出, 已自动恢复系统音频设置:\n") + restoreMessage;
}

std::optional<juce::String> giveDesktopBackAfterUnfinishedRun(SystemEndpoints& endpoints, const juce::File& marker,
                                                              const juce::File& snapshot)
{
    if (!marker.exists())
        return std::nullopt;
    RestoreDevices::Missing missing;
    const auto result = RestoreDevices::emergencyRestore(endpoints, snapshot, &missing);
    // While the engine is off, the virtual card is switched off.
    for (const auto flow : {EndpointFlow::playback, EndpointFlow::recording})
        for (const auto& endpoint : endpoints.list(flow))
            if (EndpointNames::isVirtualCard(endpoint.friendlyName) && endpoint.active)
                endpoints.setEnabled(endpoint.id, false);
    // Comes after the restore and the switch-off, so a run cut short before this point is repeated
    // at the next call.
    EngineRunningMarker::remove(marker);
    return EngineRunningMarker::noticeFor(RestoreDevices::message(result, missing));
}

} // namespace sonaro
