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

/** The coefficients of a first-order bilinear stage for one warp. */
struct FirstOrderCoefficients
{
    double a1, b0, b1;

    /** For k = tan(theta); 1 + k is taken in float precision. */
    static FirstOrderCoefficients compute(double k, bool highPass)
    {
        FirstOrderCoefficients c;
        const double onePlusK = float(1.0 + k);
        c.a1 = (1.0 - k) / onePlusK;
        if (highPass)
        {
            c.b0 = 1.0 / onePlusK;
            c.b1 = -c.b0;
        }
        else
        {
            c.b0 = c.b1 = k / onePlusK;
        }
        return c;
    }
};

/** First-order bilinear stage: y = b0 x + b1 x1 + a1 y1. */
struct FirstOrderStage
{
    double a1 = 0.0, b0 = 1.0, b1 = 0.0;
    double x1 = 0.0, y1 = 0.0;

    void set(double k, bool highPass, bool reset)
    {
        take(FirstOrderCoefficients::compute(k, highPass));
        if (reset)
            x1 = y1 = 0.0;
    }

    /** Takes new coefficients; the states are kept. */
    void take(const FirstOrderCoefficients& c)
    {
        a1 = c.a1;
        b0 = c.b0;
        b1 = c.b1;
    }

    double run(double x)
    {
        const double y = b0 * x + b1 * x1 + a1 * y1;
        x1 = x;
        y1 = y;
        return y;
    }
};

/** The coefficients of a second-order bilinear stage for one warp; both second-order
    stages of a filter share them. */
struct SecondOrderCoefficients
{
    double a1, a2, b0, b1, b2;

    /** For k = tan(theta), Q `q` and gain compensation `gain`. */
    static SecondOrderCoefficients compute(double k, float q, double gain, bool highPass)
    {
        // With d = (k2 + 1) Q + k the feedback coefficient (k/Q - k2 - 1) / (k/Q + k2 + 1)
        // is (2k - d) / d: one division serves all coefficients.
        SecondOrderCoefficients c;
        const double k2 = float(k * k);
        const double d = (k2 + 1.0) * q + k;
        const double r = 1.0 / d;
        c.a1 = 2.0 * (1.0 - k2) * q * r;
        c.a2 = 2.0 * k * r - 1.0;
        if (highPass)
        {
            c.b0 = q * r * gain;
            c.b1 = -2.0 * c.b0;
        }
        else
        {
            c.b0 = k2 * q * r * gain;
            c.b1 = 2.0 * c.b0;
        }
        c.b2 = c.b0;
        return c;
    }
};

/** Second-order bilinear stage: y = b0 x + b1 x1 + b2 x2 + a1 y1 + a2 y2. */
struct SecondOrderStage
{
    double a1 = 0.0, a2 = 0.0, b0 = 0.0, b1 = 0.0, b2 = 0.0;
    double y1 = 0.0, y2 = 0.0, x1 = 0.0, x2 = 0.0;

    void set(double k, float q, double gain, bool highPass, bool reset)
    {
        take(SecondOrderCoefficients::compute(k, q, gain, highPass), reset);
    }

    /** Takes new coefficients; without `reset` the states are kept. */
    void take(const SecondOrderCoefficients& c, bool reset)
    {
        const double oldB0 = b0;
        a1 = c.a1;
        a2 = c.a2;
        b0 = c.b0;
        b1 = c.b1;
        b2 = c.b2;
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

    double run(double x)
    {
        // The previous output enters last: the terms that do not wait on it are summed while
        // the previous sample is still being worked out, so a sample costs one multiply and
        // one add of latency on the feedback path.
        const double y = (b0 * x + b1 * x1) + (b2 * x2 + a2 * y2) + a1 * y1;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

/** The next warp of a gliding cutoff: `current` moves by `step` (signed) towards `target`
    and stops exactly on it. */
inline float glideTowards(float current, float target, float step)
{
    const float next = current + step;
    const bool reached = step > 0.0f ? next >= target : next <= target;
    return reached ? target : next;
}

/** States below this magnitude are flushed at the end of each block. */
constexpr double denormalFloor = 9.999999960041972e-13;

inline void flushTiny(double& state)
{
    if (std::fabs(state) < denormalFloor)
        state = 0.0;
}

} // namespace Tessera::detail
