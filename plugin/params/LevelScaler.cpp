/*
 * Converts levels piecewise, with both directions switching formula at n = 0.5, or -6 dB.
 */
#include "params/LevelScaler.h"

#include "params/detail/ParameterMath.h"

#include <cmath>

namespace Tessera
{

float LevelScaler::toPlain(const TSFScaledFloat&, float n) const
{
    // Handled before the logarithm, which has no finite value here.
    if (n <= 0.0f)
        return -96.0f;
    // For n = 0.25 this gives about -12 dB.
    if (n < 0.5f)
        return static_cast<float>(dbPerDecade * std::log10(double(n)));
    return detail::narrowToFloat(24.0 * n - 18.0);
}

float LevelScaler::toNormalized(const TSFScaledFloat&, float value) const
{
    const double v = value;
    const double n = v >= -6.0 ? (v + 18.0) / 24.0 : std::pow(10.0, v / dbPerDecade);
    return static_cast<float>(detail::clampUnit(n));
}

} // namespace Tessera
