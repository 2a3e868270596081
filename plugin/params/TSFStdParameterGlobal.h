#pragma once

#include "params/detail/ParameterValue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Tessera
{

/** What all copies of one parameter across the programs share: range, index,
    texts and flags. Reference-counted through std::shared_ptr (the count is the
    number of parameters using it); made, shared and released on the
    user-interface thread only. */
template <class T> class TSFStdParameterGlobal
{
public:
    using Value = detail::ParameterValueT<T>;

    /** Flags are normalised (see normaliseFlags); 0 becomes ParameterFlags::defaults. */
    TSFStdParameterGlobal(Value min, Value max, int index, std::string name, std::string unit,
                          std::string displayFormat, std::string scanFormat, std::uint32_t flags);

    /** A new shared descriptor; out of memory is thrown as Result::generalFailure. */
    static std::shared_ptr<TSFStdParameterGlobal>
    make(Value min, Value max, int index, std::string_view name, std::string_view unit,
         std::string_view displayFormat, std::string_view scanFormat, std::uint32_t flags);

    /** 0 gives the defaults (69). Otherwise: host (1) is added when neither host nor
        internal (2) is set; ordinary storage (4) is added when no storage bit (4, 8,
        16, 32, 128) is set; global storage (8) is added when any of 16, 32, 128 is. */
    static std::uint32_t normaliseFlags(std::uint32_t flags);

    Value getMin() const { return min; }
    Value getMax() const { return max; }
    int getIndex() const { return index; }
    int getIdentifier() const { return identifier; }
    void setIdentifier(int id) { identifier = id; }
    const std::string& getName() const { return name; }
    void setName(std::string text) { name = std::move(text); }
    const std::string& getUnit() const { return unit; }
    const std::string& getDisplayFormat() const { return displayFormat; }
    const std::string& getScanFormat() const { return scanFormat; }
    std::uint32_t getFlags() const { return flags; }

private:
    Value min;
    Value max;
    int index;
    int identifier = -1;
    std::string name;
    std::string unit;
    std::string displayFormat;
    std::string scanFormat;
    std::uint32_t flags;
};

extern template class TSFStdParameterGlobal<float>;
extern template class TSFStdParameterGlobal<long>;

} // namespace Tessera
