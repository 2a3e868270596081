#pragma once

#include "runtime/CommonUnknown.h"

#include <cstdint>

namespace Tessera
{

/** A key of the registry as its clients see it. Handles stay valid until
    the tree is reset (by initialise or a load); a stale handle is simply
    not found. The null handle is the root. */
using REGKeyHandle = std::uint32_t;
constexpr REGKeyHandle rootKeyHandle = 0;

constexpr CommonGUID IID_IQLRegistry{0x51E60001, 0x7A1C, 0x4B2D, {0x8E, 0x11, 0x02, 0x6B, 0x3C, 0x4D, 0x5E, 0x01}};

/** Key operations of the preference registry. */
class IQLRegistry : public ICommonUnknown
{
public:
    /** The child of that name; Result::keyNotFound, or Result::keyTypeMismatch
        when it exists with another type. */
    virtual CommonResult openKey(REGKeyHandle parent, const char* name, std::uint32_t typeCode,
                                 REGKeyHandle* key) = 0;
    /** As openKey, but a missing key is made with that type. */
    virtual CommonResult createKey(REGKeyHandle parent, const char* name, std::uint32_t typeCode,
                                   REGKeyHandle* key) = 0;
    /** The child at a position among the children not deleted. */
    virtual CommonResult getChildKey(REGKeyHandle parent, std::uint32_t index, REGKeyHandle* key) = 0;
    virtual CommonResult getChildCount(REGKeyHandle parent, std::uint32_t* count) = 0;
    /** The key and everything below it leave the stored forms; any later use
        of it answers Result::keyDeleted. */
    virtual CommonResult deleteKey(REGKeyHandle key) = 0;
    virtual CommonResult setValue(REGKeyHandle key, const void* bytes, std::int32_t size) = 0;
    /** Copies up to *size bytes of the raw value; *size becomes the value's size. */
    virtual CommonResult getValue(REGKeyHandle key, void* bytes, std::int32_t* size) = 0;
    /** The key's type code and, when name is not null, its name (cut to nameSize - 1 bytes). */
    virtual CommonResult getKeyInfo(REGKeyHandle key, std::uint32_t* typeCode, char* name,
                                    std::int32_t nameSize) = 0;

protected:
    ~IQLRegistry() = default;
};

} // namespace Tessera
