#pragma once

#include "platform/vst2/pluginterfaces/vst2.x/aeffectx.h"

#include <vector>

namespace Tessera::testing
{

/** A host callback for tests, answering from one process-wide state that each test
    resets. Single-threaded use only. */
struct ShellTestHost
{
    VstIntPtr version = 2400;
    VstIntPtr sampleRate = 48000;
    /** Pins reported connected: input and output indexes below these counts. */
    int connectedInputs = 2;
    int connectedOutputs = 2;

    struct Automation
    {
        int index;
        float value;
    };
    std::vector<Automation> automated;
    int displayUpdates = 0;
    int eventLists = 0;

    static ShellTestHost& state();
    /** Back to the defaults above. */
    static void reset();
    static VstIntPtr callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                              void* ptr, float opt);
};

} // namespace Tessera::testing
