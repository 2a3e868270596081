#pragma once

#include "platform/SystemEndpoints.h"

#include <juce_core/juce_core.h>

#include <string>

namespace sonaro
{

/** The snapshot of the system's endpoints, "setting/restore-devices.xml", and
    the emergency restore that gives the system back from it after the program
    died while the engine ran.

        <?xml version="1.0" encoding="UTF-8" ?>
        <Devices>
          <EnableDevices>
            <Device>ID</Device>                       one per active endpoint
          </EnableDevices>
          <DefaultDevices>
            <DefaultPlayMultimedia>ID</DefaultPlayMultimedia>
            <DefaultPlayCommunications>ID</DefaultPlayCommunications>
            <DefaultRecordMultimedia>ID</DefaultRecordMultimedia>
            <DefaultRecordCommunications>ID</DefaultRecordCommunications>
          </DefaultDevices>
        </Devices>

    Message thread (the settings page). */
class RestoreDevices
{
public:
    /** What emergencyRestore() answers. */
    enum Result
    {
        restored = 0,
        noFile = 1,
        noRoot = 2,
        noEnableDevices = 3,
        noDefaultDevices = 4
    };

    /** Larger snapshots are not read (an unreadable snapshot). */
    static constexpr std::int64_t maxFileBytes = 1 << 20;
    /** Longer IDs in a snapshot are skipped. */
    static constexpr int maxIdChars = 512;

    /** The program's snapshot: program folder + "/setting/restore-devices.xml". */
    static juce::File programFile();

    /** The snapshot's text for the system as it is now: the IDs of the active
        playback endpoints, then of the active recording endpoints, that have
        a friendly name, and the defaults of the four roles. */
    static std::string snapshotText(SystemEndpoints& endpoints);

    /** Writes the snapshot to file unless it exists; false when it was not written. */
    static bool writeSnapshot(SystemEndpoints& endpoints, const juce::File& file);

    /** Switches on every endpoint the snapshot names and makes its defaults
        the system's. With noFile, noRoot and noEnableDevices nothing was
        changed; with noDefaultDevices the endpoints were switched on. */
    static Result emergencyRestore(SystemEndpoints& endpoints, const juce::File& file);

    /** The text of the information box "提示" for a result. */
    static juce::String message(Result result);
};

} // namespace sonaro
