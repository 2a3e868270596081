#pragma once

#include "platform/vst2/pluginterfaces/vst2.x/aeffectx.h"

#include <cstdint>

namespace Tessera::testing
{

/** The host side of the fuzz targets: one process-wide state that the fuzz input steers
    (sample rate and block size answered, which pins are connected, whether time information
    is given and with which tempo) and that each run resets. Single-threaded use only. */
struct FuzzHost
{
    enum class TimeInfo
    {
        none,         ///< audioMasterGetTime answers null
        withoutTempo, ///< a record without kVstTempoValid
        withTempo     ///< a record with kVstTempoValid and tempo
    };

    VstIntPtr sampleRate = 44100;
    VstIntPtr blockSize = 512;
    /** Bit n set: input (output) pin n is connected. */
    std::uint32_t connectedInputs = ~0u;
    std::uint32_t connectedOutputs = ~0u;
    TimeInfo timeInfo = TimeInfo::withTempo;
    double tempo = 120.0;
    int automations = 0;

    static FuzzHost& state();
    /** Back to the defaults above. */
    static void reset();
    static VstIntPtr callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                              void* ptr, float opt);

private:
    VstTimeInfo record{};
};

} // namespace Tessera::testing
