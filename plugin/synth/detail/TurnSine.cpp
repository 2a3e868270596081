#include "synth/detail/TurnSine.h"

#include <cmath>
#include <numbers>

namespace Tessera::detail
{
namespace
{

// pi / 2 in two parts: the first has 33 significant bits, so k * pi/2 for k <= 4 is exact in
// it and the reduced argument is good to about 1e-27 (the classic two-part reduction).
constexpr double halfPiHigh = 1.57079632673412561417e+00;
constexpr double halfPiLow = 6.07710050650619224932e-11;

// The minimax coefficients of sin x and cos x on [-pi/4, pi/4] (the well-known fdlibm sets).
constexpr double s1 = -1.66666666666666324348e-01, s2 = 8.33333333332248946124e-03,
                 s3 = -1.98412698298579493134e-04, s4 = 2.75573137070700676789e-06,
                 s5 = -2.50507602534068634195e-08, s6 = 1.58969099521155010221e-10;
constexpr double c1 = 4.16666666666666019037e-02, c2 = -1.38888888888741095749e-03,
                 c3 = 2.48015872894767294178e-05, c4 = -2.75573143513906633035e-07,
                 c5 = 2.08757232129817482790e-09, c6 = -1.13596475577881948265e-11;

inline double kernelSin(double x)
{
    const double z = x * x;
    const double r = s2 + z * (s3 + z * (s4 + z * (s5 + z * s6)));
    return x + x * z * (s1 + z * r);
}

inline double kernelCos(double x)
{
    const double z = x * x;
    const double r = z * (c1 + z * (c2 + z * (c3 + z * (c4 + z * (c5 + z * c6)))));
    // 1 - z/2 loses bits when z/2 is large; taking part of it out first keeps them.
    const double half = 0.5 * z;
    const double w = 1.0 - half;
    return w + (((1.0 - w) - half) + z * r);
}

} // namespace

float sineOfTurns(float phase)
{
    const double x = 2.0 * std::numbers::pi * double(phase);
    if (!(phase >= 0.0f && phase <= 1.0f))
        return float(std::sin(x));
    // The nearest quarter turn (x is not negative here, so truncation after adding a half
    // rounds); a tie may go either way, the remainder stays within the polynomials' range.
    const int k = int(x * (2.0 / std::numbers::pi) + 0.5);
    const double y = (x - double(k) * halfPiHigh) - double(k) * halfPiLow;
    switch (k & 3)
    {
    case 0:
        return float(kernelSin(y));
    case 1:
        return float(kernelCos(y));
    case 2:
        return float(-kernelSin(y));
    default:
        return float(-kernelCos(y));
    }
}

} // namespace Tessera::detail
