#pragma once

#include "runtime/ICommonStream.h"

namespace Tessera
{

class QLRegistry;

/** The binary chunk form of the tree: a "KREG"/"0100" chunk holding the
    root's node body; each node body is the child count, the name (length + 1,
    the bytes, a zero), the value's stream form, then every child as a
    "yeKH" chunk whose identifier is the child's type code. */
class QLRegistryBinaryForm
{
public:
    static CommonResult save(QLRegistry& registry, ICommonStream* stream);
    static CommonResult load(QLRegistry& registry, ICommonStream* stream);
};

} // namespace Tessera
