#pragma once

#include "platform/SystemEndpoints.h"

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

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

    The snapshot is the desktop as it was at the latest switch-on of the
    engine: the engine thread rewrites it whole then (saveSnapshot); the
    settings page writes a first one when none exists (writeSnapshot). The
    restore runs on the message thread. */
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
        noDefaultDevices = 4,
        /** Applied, but the desktop is not as the snapshot says; see Missing. */
        incomplete = 5,
        /** The snapshot names no endpoint and no default: nothing was restored. */
        nothingToRestore = 6
    };

    /** What a restore could not bring back, as the user knows it: the
        friendly name of an endpoint the system still has, else its ID. */
    struct Missing
    {
        /** Endpoints the snapshot lists that are not switched on (or gone). */
        std::vector<std::string> endpoints;
        /** Defaults that are not the snapshot's: "default playback" or
            "default recording" with the endpoint's name, one per direction. */
        std::vector<std::string> playbackDefaults, recordingDefaults;

        bool empty() const
        {
            return endpoints.empty() && playbackDefaults.empty() && recordingDefaults.empty();
        }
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

    /** Writes the snapshot to file unless it exists; false when it was not
        written. A system that names no active endpoint and no default (a
        sound server that is not there yet) gives no snapshot. */
    static bool writeSnapshot(SystemEndpoints& endpoints, const juce::File& file);

    /** Replaces the snapshot whole (a reader or a crash sees the old file or
        the new one) with the system as it is now. An old snapshot that cannot
        be read is first kept beside it as a damaged settings file is. A
        system that names nothing leaves the old snapshot as it is; false
        then, and when the file could not be written. */
    static bool saveSnapshot(SystemEndpoints& endpoints, const juce::File& file);

    /** Switches on every endpoint the snapshot names and makes its defaults
        the system's, then asks the system whether it is so: restored only when
        every listed endpoint is on and every listed default is the system's,
        else incomplete with what is not filled into missing. With noFile,
        noRoot and noEnableDevices nothing was changed; with noDefaultDevices
        the endpoints were switched on. */
    static Result emergencyRestore(SystemEndpoints& endpoints, const juce::File& file, Missing* missing = nullptr);

    /** The IDs the snapshot lists in EnableDevices; empty when it cannot be read. */
    static std::vector<std::string> listedEndpoints(const juce::File& file);

    /** The text of the information box "提示" for a result; for incomplete,
        missing names what could not be restored. */
    static juce::String message(Result result, const Missing& missing = {});
};

} // namespace sonaro
