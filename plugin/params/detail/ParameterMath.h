#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Tessera::detail
{

/** v held between a and b, whichever of them is lower. A value already inside is
    answered unchanged (so -0.0 stays -0.0); NaN is answered unchanged too. */
template <class V> V clampBetween(V v, V a, V b)
{
    const V lo = std::min(a, b);
    const V hi = std::max(a, b);
    if (v < lo)
        return lo;
    if (hi < v)
        return hi;
    return v;
}

/** n held in [0, 1]; NaN counts as 0. */
inline double clampUnit(double n)
{
    if (!(n >= 0.0))
        return 0.0;
    return n > 1.0 ? 1.0 : n;
}

/** x converted to a 32-bit integer, saturating at the type's limits; NaN gives 0. */
inline std::int32_t saturateToInt32(double x)
{
    if (std::isnan(x))
        return 0;
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(x, lo, hi));
}

/** floor(x + 0.5), saturating; NaN gives 0. */
inline std::int32_t roundHalfUp(double x)
{
    return saturateToInt32(std::floor(x + 0.5));
}

/** x as a float; magnitudes beyond the float range become infinities of the same
    sign instead of an undefined conversion. */
inline float narrowToFloat(double x)
{
    constexpr double largest = std::numeric_limits<float>::max();
    if (x > largest || x < -largest)
        return static_cast<float>(std::copysign(std::numeric_limits<double>::infinity(), x));
    return static_cast<float>(x);
}

} // namespace Tessera::detail
