/*
 * Converts a tempo divisor between its normalised position, its plain value and fraction text. The
 * two conversions are inverse within the range, while display may round to a nearby fraction, so
 * text does not always restore the exact value.
 */
#include "params/DivisorScaler.h"

#include "params/TSFScaledFloat.h"
#include "params/detail/NumberFormat.h"
#include "params/detail/ParameterMath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

namespace Tessera
{

float DivisorScaler::toPlain(const TSFScaledFloat&, float n) const
{
    return static_cast<float>(std::exp2(8.0 * detail::clampUnit(n) - 4.0));
}

float DivisorScaler::toNormalized(const TSFScaledFloat&, float value) const
{
    // Zero has a logarithm of minus infinity, which the clamp raises to -4, giving n = 0.
    const double e = detail::clampBetween(std::log(double(value)) / std::numbers::ln2, -4.0, 4.0);
    return static_cast<float>(detail::clampUnit((e + 4.0) * 0.125));
}

std::string DivisorScaler::display(const TSFScaledFloat&, float value) const
{
    static constexpr int denominators[] = {1, 2, 3, 4, 8, 16};
    int best = 1;
    double bestError = 1.0;
    for (const int d : denominators)
    {
        const double x = d * double(value);
        const double error = std::fabs(1.0 - std::round(x) / x);
        // The strict comparison keeps the smaller denominator on a tie. It also rejects NaN, so
        // value 0, where x is 0, stays at denominator 1.
        if (error < bestError)
        {
            bestError = error;
            best = d;
        }
    }
    char text[32];
    std::snprintf(text, sizeof text, "%2d/%2d",
                  detail::saturateToInt32(std::round(best * double(value))), best);
    return text;
}

bool DivisorScaler::parse(TSFScaledFloat& parameter, const char* text) const
{
    if (!text)
        return false;
    double value = 0.0;
    bool read = detail::NumberFormat::scan(text, "%f", value);

    const char* slash = std::strchr(text, '/');
    const char* colon = std::strchr(text, ':');
    // The first separator wins: "1:2/4" splits at the colon and reads 1 over 2.
    const char* separator = !slash ? colon : (!colon ? slash : std::min(slash, colon));
    if (separator)
    {
        const std::string before(text, separator);
        double numerator = 0.0;
        double denominator = 0.0;
        if (detail::NumberFormat::scan(before.c_str(), "%f", numerator) &&
            detail::NumberFormat::scan(separator + 1, "%f", denominator) && denominator != 0.0)
        {
            // Replaces the leading number read above, which remains in force when either side is
            // unreadable or the denominator is 0.
            value = numerator / denominator;
            read = true;
        }
    }
    if (!read || std::isnan(value))
        return false;
    parameter.setPlainAndGet(value);
    return true;
}

} // namespace Tessera
