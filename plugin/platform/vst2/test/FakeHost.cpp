/*
 * Routes a static host callback to the current FakeHost through a pointer that the constructor
 * sets and the destructor clears. With no current instance the callback records nothing and
 * answers 0.
 */
#include "platform/vst2/test/FakeHost.h"

namespace Tessera
{
namespace
{
FakeHost* current = nullptr;
}

FakeHost::FakeHost()
{
    current = this;
}

FakeHost::~FakeHost()
{
    current = nullptr;
}

VstIntPtr FakeHost::callback(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                             float opt)
{
    if (current == nullptr)
        return 0;
    const Call call{opcode, index, value, ptr, opt};
    current->calls.push_back(call);
    // The call is recorded before answer runs; an empty std::function would throw if invoked,
    // hence the test.
    return current->answer ? current->answer(call) : 0;
}

std::vector<FakeHost::Call> FakeHost::callsOf(VstInt32 opcode) const
{
    std::vector<Call> found;
    for (const Call& call : calls)
        if (call.opcode == opcode)
            found.push_back(call);
    return found;
}

} // namespace Tessera
