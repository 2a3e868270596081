/*
 * Answers an effect's host requests from one static state. Tests set the fields through state, the
 * effect reads them through callback, and reset assigns a fresh object, which also clears the
 * automation count and the time record.
 */
#include "resonaut/testing/FuzzHost.h"

namespace Tessera::testing
{

FuzzHost& FuzzHost::state()
{
    static FuzzHost host;
    return host;
}

void FuzzHost::reset()
{
    state() = FuzzHost{};
}

VstIntPtr FuzzHost::callback(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr value, void*,
                             float)
{
    FuzzHost& host = state();
    switch (opcode)
    {
    case audioMasterVersion:
        return 2400;
    case audioMasterGetSampleRate:
        return host.sampleRate;
    case audioMasterGetBlockSize:
        return host.blockSize;
    case audioMasterPinConnected:
    {
        // The answer is inverted: 0 means connected.
        const std::uint32_t pins = value == 0 ? host.connectedInputs : host.connectedOutputs;
        // The range test comes first because shifting a 32-bit value by a negative count or by 32
        // and more is undefined; such pins count as unconnected.
        const bool connected = index >= 0 && index < 32 && (pins >> index & 1u) != 0;
        return connected ? 0 : 1;
    }
    case audioMasterGetTime:
        if (host.timeInfo == TimeInfo::none)
            return 0;
        // The record is a member of the static state, so the returned pointer outlives this call;
        // the next time request overwrites it.
        host.record = VstTimeInfo{};
        host.record.sampleRate = double(host.sampleRate);
        host.record.tempo = host.tempo;
        host.record.timeSigNumerator = 4;
        host.record.timeSigDenominator = 4;
        host.record.flags = kVstTransportPlaying |
                            (host.timeInfo == TimeInfo::withTempo ? kVstTempoValid : 0);
        return reinterpret_cast<VstIntPtr>(&host.record);
    case audioMasterAutomate:
        ++host.automations;
        return 0;
    default:
        return 0;
    }
}

} // namespace Tessera::testing
