/*
 * Converts between normalised values and frequencies on an exponential curve, computed in double
 * and narrowed at the end.
 */
#include "params/ResFreqScaler.h"

#include "params/detail/ParameterMath.h"

#include <cmath>

namespace Tessera
{

namespace
{
constexpr double lowest = ResFreqScaler::referenceFrequency * 0.001;
}

float ResFreqScaler::toPlain(const TSFScaledFloat&, float n) const
{
    return detail::narrowToFloat(std::pow(spread, double(n)) * lowest);
}

float ResFreqScaler::toNormalized(const TSFScaledFloat&, float value) const
{
    // A value of 0 gives minus infinity, which the clamp turns into 0.
    return static_cast<float>(
        detail::clampUnit(std::log(double(value) / lowest) / std::log(spread)));
}

} // namespace Tessera
