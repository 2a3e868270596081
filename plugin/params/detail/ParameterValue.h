#pragma once

#include <cstdint>

namespace Tessera::detail
{

/** The stored value type of a parameter declared on `float` or `long`. A "long"
    parameter keeps a 32-bit integer whatever the platform's long is, so that its
    stored form is always the 4 bytes that chunks and preferences carry. */
template <class T> struct ParameterValue;

template <> struct ParameterValue<float>
{
    using type = float;
};

template <> struct ParameterValue<long>
{
    using type = std::int32_t;
};

template <class T> using ParameterValueT = typename ParameterValue<T>::type;

} // namespace Tessera::detail
