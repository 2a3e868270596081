#pragma once

// Body of the stored-form fuzz targets: arbitrary bytes go to a loader, which
// answers a result code; a tree it accepted must save and load again.

#include "registry/QLRegistry.h"

#include <cstdlib>

namespace Tessera::testing
{

inline void fuzzRoundTrip(const std::uint8_t* data, std::size_t size,
                          CommonResult (QLRegistry::*load)(ICommonStream*),
                          CommonResult (QLRegistry::*save)(ICommonStream*))
{
    if (size > (1u << 20))
        return;
    auto* registry = QLRegistry::create();
    registry->initialise();
    CommonMemStreamWrapper in(data, std::int32_t(size));
    if ((registry->*load)(in.get()) == Result::ok)
    {
        CommonMemStreamWrapper out;
        if ((registry->*save)(out.get()) != Result::ok)
            std::abort();
        out.setPosition(0);
        if ((registry->*load)(out.get()) != Result::ok)
            std::abort();
    }
    registry->Release();
}

} // namespace Tessera::testing
