#pragma once

#include "registry/REGKeyBase.h"

#include <cstring>

namespace Tessera
{

/** Common part of the keys whose value is one fixed-size number: the raw
    form is the value's little-endian memory image of exactly Size bytes. */
template <class T, std::int32_t Size = sizeof(T)>
class REGFixedKey : public REGKeyBase
{
public:
    using REGKeyBase::REGKeyBase;

    T getValue() const { return value; }
    void setValue(T v) { value = v; }

    CommonResult setRaw(const void* bytes, std::int32_t size) override
    {
        if (size == 0)
        {
            value = T{};
            return Result::ok;
        }
        if (size != Size || !bytes)
            return Result::valueNotStored;
        std::uint8_t le[Size];
        std::memcpy(le, bytes, Size);
        value = fromLittleEndian(le);
        return Result::ok;
    }

    CommonResult getRaw(std::vector<std::uint8_t>& bytes) const override
    {
        bytes.resize(Size);
        toLittleEndian(bytes.data());
        return Result::ok;
    }

protected:
    virtual T fromLittleEndian(const std::uint8_t* le) const = 0;
    virtual void toLittleEndian(std::uint8_t* le) const = 0;

    T value{};
};

} // namespace Tessera
