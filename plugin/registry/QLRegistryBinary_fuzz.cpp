// The binary tree reader over arbitrary bytes: it answers a result code;
// a tree it accepted saves and reads back.
#include "registry/QLRegistry.h"

#include <cstdlib>

using namespace Tessera;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20))
        return 0;
    auto* registry = QLRegistry::create();
    registry->initialise();
    CommonMemStreamWrapper in(data, std::int32_t(size));
    if (registry->loadBinary(in.get()) == Result::ok)
    {
        CommonMemStreamWrapper out;
        if (registry->saveBinary(out.get()) != Result::ok)
            std::abort();
        out.setPosition(0);
        if (registry->loadBinary(out.get()) != Result::ok)
            std::abort();
    }
    registry->Release();
    return 0;
}
