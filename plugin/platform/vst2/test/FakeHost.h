#pragma once

#include "platform/vst2/pluginterfaces/vst2.x/aeffectx.h"

#include <functional>
#include <vector>

namespace Tessera
{

/**
 * A host callback for unit tests of the effect classes: records every call
 * and answers through a replaceable function. One instance at a time is the
 * current host (the callback is a plain function pointer).
 */
class FakeHost
{
public:
    struct Call
    {
        VstInt32 opcode;
        VstInt32 index;
        VstIntPtr value;
        void* ptr;
        float opt;
    };

    FakeHost();
    ~FakeHost();

    static VstIntPtr VSTCALLBACK callback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                          VstIntPtr value, void* ptr, float opt);

    /** The calls with this opcode, in order. */
    std::vector<Call> callsOf(VstInt32 opcode) const;

    std::vector<Call> calls;
    std::function<VstIntPtr(const Call&)> answer;
};

} // namespace Tessera
