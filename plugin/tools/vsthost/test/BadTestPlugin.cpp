// A plug-in that misbehaves in one way, chosen at build time, to test that
// our host survives it: BAD_KIND_NullEffect (the entry returns null),
// BAD_KIND_BadMagic (a record without the magic), BAD_KIND_AbsurdCounts
// (negative and huge counts), BAD_KIND_RudeAnswers (texts that fill the
// whole buffer without a terminating zero, chunks without data).

#include "pluginterfaces/vst2.x/aeffectx.h"

#include <cstring>

namespace
{
AEffect record;

VstIntPtr VSTCALLBACK dispatch(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void* ptr, float)
{
    switch (opcode)
    {
    case effGetEffectName:
    case effGetVendorString:
    case effGetParamName:
    case effGetProgramName:
        if (ptr != nullptr)
            std::memset(ptr, 'A', 1024); // our host's whole text buffer, no terminator
        return 1;
    case effGetChunk:
        if (ptr != nullptr)
            *static_cast<void**>(ptr) = nullptr;
        return 4096; // a length without data
    case effCanDo:
        return 12345;
    default:
        return 0;
    }
}

float VSTCALLBACK getParameter(AEffect*, VstInt32)
{
    return 0.0f;
}
} // namespace

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback)
{
#if defined(BAD_KIND_NullEffect)
    return nullptr;
#else
    record = AEffect{};
    record.magic = kEffectMagic;
    record.dispatcher = dispatch;
    record.getParameter = getParameter;
    record.numInputs = 2;
    record.numOutputs = 2;
    record.numParams = 1;
    record.numPrograms = 1;
    record.flags = effFlagsProgramChunks;
#if defined(BAD_KIND_BadMagic)
    record.magic = 0x12345678;
#elif defined(BAD_KIND_AbsurdCounts)
    record.numInputs = -3;
    record.numParams = 1 << 30;
#endif
    return &record;
#endif
}
