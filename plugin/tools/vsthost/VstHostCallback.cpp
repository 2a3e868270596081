/*
 * Answers the calls a VST 2 plug-in makes to its host. Each call arrives in entry, which has to
 * find the object it belongs to and passes the opcode on to handle. Once attach has run, the
 * object is found through the effect's resvd1 field; before that, through a thread-local pointer
 * set by beginLoading. So beginLoading must be called on the thread that runs the plug-in's entry
 * function, and attach once the effect exists. resvd1 holds a plain pointer, so the object must
 * outlive the plug-in's calls.
 */
#include "tools/vsthost/VstHostCallback.h"

#include <cstdio>
#include <cstring>

namespace Tessera
{
namespace
{
// The object whose plug-in's entry function is running on this thread.
thread_local VstHostCallback* loading = nullptr;

constexpr double tempo = 120.0; // beats per minute

bool sameText(const void* ptr, const char* text)
{
    // The plug-in's query is read no further than our longest answer plus one.
    return ptr != nullptr && std::strncmp(static_cast<const char*>(ptr), text, 64) == 0;
}
} // namespace

VstHostCallback::VstHostCallback(double sampleRate, int blockSize)
    : sampleRate(sampleRate), blockSize(blockSize)
{
}

// If loading failed, attach was never reached and the thread-local pointer would be left dangling.
VstHostCallback::~VstHostCallback()
{
    if (loading == this)
        loading = nullptr;
}

void VstHostCallback::beginLoading()
{
    loading = this;
}

void VstHostCallback::attach(AEffect* effect)
{
    if (loading == this)
        loading = nullptr;
    effect->resvd1 = reinterpret_cast<VstIntPtr>(this);
}

VstIntPtr VstHostCallback::entry(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                 void* ptr, float opt)
{
    VstHostCallback* host = nullptr;
    if (effect != nullptr && effect->resvd1 != 0)
        host = reinterpret_cast<VstHostCallback*>(effect->resvd1);
    else
        host = loading;
    // Plug-ins commonly ask for the version before anything else and give up on 0, so this one
    // question is answered even without an object.
    if (host == nullptr)
        return opcode == audioMasterVersion ? kVstVersion : 0;
    return host->handle(effect, opcode, index, value, ptr, opt);
}

VstIntPtr VstHostCallback::handle(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                  void* ptr, float opt)
{
    switch (opcode)
    {
    case audioMasterVersion:
        return kVstVersion;
    case audioMasterAutomate:
        ++automations;
        lastAutomatedIndex = index;
        lastAutomatedValue = opt;
        if (onAutomate)
            onAutomate(index, opt);
        return 0;
    case audioMasterPinConnected:
    {
        // 0 means connected; value 0 asks about an input, 1 about an output.
        if (effect == nullptr || index < 0)
            return 1;
        // With 2 inputs, indexes 0 and 1 are connected and return 0, while index 2 returns 1.
        const int pins = value == 0 ? effect->numInputs : effect->numOutputs;
        return index < pins ? 0 : 1;
    }
    case audioMasterGetTime:
    {
        // The answer is a pointer into this object, so it stays valid after the return, but the
        // next call overwrites it.
        time = {};
        time.samplePos = samplePosition;
        time.sampleRate = sampleRate;
        time.tempo = tempo;
        // At 48000 Hz, sample 120000 is 2.5 seconds, which is 5 quarter notes at 120 beats per
        // minute. Bars have 4 quarters, so the current bar started at 4.
        time.ppqPos = samplePosition / sampleRate * tempo / 60.0;
        time.barStartPos = static_cast<double>(static_cast<long long>(time.ppqPos / 4.0)) * 4.0;
        time.timeSigNumerator = 4;
        time.timeSigDenominator = 4;
        time.flags = kVstTransportPlaying | kVstTempoValid | kVstPpqPosValid | kVstBarsValid |
                     kVstTimeSigValid;
        return reinterpret_cast<VstIntPtr>(&time);
    }
    case audioMasterGetSampleRate:
        return static_cast<VstIntPtr>(sampleRate);
    case audioMasterGetBlockSize:
        return blockSize;
    case audioMasterGetCurrentProcessLevel:
        return processing ? kVstProcessLevelRealtime : kVstProcessLevelUser;
    case audioMasterGetAutomationState:
        return kVstAutomationOff;
    case audioMasterGetVendorString:
        if (ptr != nullptr)
            std::snprintf(static_cast<char*>(ptr), kVstMaxVendorStrLen, "%s", "Tessera");
        return 1;
    case audioMasterGetProductString:
        if (ptr != nullptr)
            std::snprintf(static_cast<char*>(ptr), kVstMaxProductStrLen, "%s", "resonaut-host");
        return 1;
    case audioMasterGetVendorVersion:
        return 1000;
    case audioMasterCanDo:
        return sameText(ptr, "sendVstTimeInfo") || sameText(ptr, "startStopProcess") ||
                       sameText(ptr, "supplyIdle")
                   ? 1
                   : 0;
    case audioMasterGetLanguage:
        return kVstLangEnglish;
    case audioMasterIOChanged:
    case audioMasterBeginEdit:
    case audioMasterEndEdit:
        if (onEdit)
            onEdit(index, opcode == audioMasterBeginEdit ? 1 : -1);
        return 1;
    case audioMasterUpdateDisplay:
        return 1;
    default:
        return 0;
    }
}

} // namespace Tessera
