#pragma once

#include "runtime/ICommonStream.h"

namespace Tessera
{

constexpr CommonGUID IID_IQLRegistryAccess{0x51E60002, 0x7A1C, 0x4B2D, {0x8E, 0x11, 0x02, 0x6B, 0x3C, 0x4D, 0x5E, 0x02}};

/** Set-up and storage of the preference registry. Every load resets the tree
    first; a load that fails part-way leaves the keys read before the fault. */
class IQLRegistryAccess : public ICommonUnknown
{
public:
    /** Registers the key types and resets the tree to an empty root. */
    virtual CommonResult initialise() = 0;
    virtual CommonResult loadBinary(ICommonStream* stream) = 0;
    virtual CommonResult saveBinary(ICommonStream* stream) = 0;
    virtual CommonResult loadText(ICommonStream* stream) = 0;
    virtual CommonResult saveText(ICommonStream* stream) = 0;
    /** The tree of that name in the user's persistent store. */
    virtual CommonResult loadPersistent(const char* treeName) = 0;
    virtual CommonResult savePersistent(const char* treeName) = 0;
    virtual CommonResult setOption(std::uint8_t flag) = 0;

protected:
    ~IQLRegistryAccess() = default;
};

} // namespace Tessera
