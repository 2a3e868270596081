/*
 * Plays the host for the effect under test: the callback is a static function without a context of
 * its own, so it answers from and records into one static object.
 */
#include "shell/testing/ShellTestHost.h"

namespace Tessera::testing
{

ShellTestHost& ShellTestHost::state()
{
    static ShellTestHost host;
    return host;
}

void ShellTestHost::reset()
{
    // Assigns over the same object, so references obtained from state stay valid while logs and
    // counters start afresh.
    state() = ShellTestHost{};
}

VstIntPtr ShellTestHost::callback(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr value, void*,
                                  float opt)
{
    ShellTestHost& host = state();
    switch (opcode)
    {
    case audioMasterVersion:
        return host.version;
    case audioMasterAutomate:
        host.automated.push_back({index, opt});
        return 0;
    case audioMasterGetSampleRate:
        return host.sampleRate;
    // With two connected inputs, indexes 0 and 1 give 0 and index 2 gives 1.
    case audioMasterPinConnected:
        // 0 means connected; value 0 asks about an input, 1 about an output.
        return index < (value == 0 ? host.connectedInputs : host.connectedOutputs) ? 0 : 1;
    case audioMasterUpdateDisplay:
        ++host.displayUpdates;
        return 1;
    case audioMasterProcessEvents:
        ++host.eventLists;
        return 1;
    default:
        return 0;
    }
}

} // namespace Tessera::testing
