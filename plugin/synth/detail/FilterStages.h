#pragma once

#include <cmath>

namespace Tessera::detail
{

/** Gain compensation of the resonant stages: 0.8333333 * sqrt(4Q^2 - 1) / (2Q^2) + 0.166,
    computed in the form that keeps 2Q^2 - 1 in float precision. About 1.0 at Q = 0.707 and
    0.18 at Q = 64, so that the resonance peak stays bounded. */
inline double gainCompensation(float q)
{
    const double q2 = double(q) * q;
    const double a = float(2.0 * q2 - 1.0);
    const double b = 1.0 - a / (2.0 * q2);
    return 0.8333333 * std::sqrt(a / (2.0 * q2 * q2) + b * b) + 0.166;
}

/** First-order bilinear stage: y = b0 x + b1 x1 + a1 y1. */
struct FirstOrderStage
{
    double a1 = 0.0, b0 = 1.0, b1 = 0.0;
    double x1 = 0.0, y1 = 0.0;

    void set(double k, bool highPass, bool reset)
    {
        const double onePlusK = float(1.0 + k);
        a1 = (1.0 - k) / onePlusK;
        if (highPass)
        {
            b0 = 1.0 / onePlusK;
            b1 = -b0;
        }
        else
        {
            b0 = b1 = k / onePlusK;
        }
        if (reset)
            x1 = y1 = 0.0;
    }
};

/** Second-order bilinear stage: y = b0 x + b1 x1 + b2 x2 + a1 y1 + a2 y2. */
struct SecondOrderStage
{
    double a1 = 0.0, a2 = 0.0, b0 = 0.0, b1 = 0.0, b2 = 0.0;
    double y1 = 0.0, y2 = 0.0, x1 = 0.0, x2 = 0.0;

    void set(double k, float q, double gain, bool highPass, bool reset)
    {
        const double k2 = float(k * k);
        const double d = (k2 + 1.0) * q + k;
        const double oldB0 = b0;
        a1 = 2.0 * (1.0 - k2) * q / d;
        a2 = (k / q - k2 - 1.0) / (k / q + k2 + 1.0);
        if (highPass)
        {
            b0 = q / d * gain;
            b1 = -2.0 * b0;
        }
        else
        {
            b0 = k2 * q / d * gain;
            b1 = 2.0 * b0;
        }
        b2 = b0;
        if (reset)
        {
            y1 = y2 = x1 = x2 = 0.0;
        }
        else if (b0 < oldB0 && oldB0 > 0.0)
        {
            // Click guard: a falling gain would otherwise leave the old output level ringing.
            y2 = y2 + (oldB0 - b0) / oldB0 * (y1 - y2);
        }
    }
};

/** States below this magnitude are flushed at the end of each block. */
constexpr double denormalFloor = 9.999999960041972e-13;

inline void flushTiny(double& state)
{
    if (std::fabs(state) < denormalFloor)
        state = 0.0;
}

} // namespace Tessera::detail
