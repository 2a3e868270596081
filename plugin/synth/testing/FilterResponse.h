#pragma once

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace Tessera::testing
{

/** Analytic magnitudes of bilinear-transform filter stages, from the analog prototypes: at
    frequency f a stage with cutoff fc responds as its prototype at the prewarped normalised
    frequency tan(pi f / fs) / tan(pi fc / fs). */
struct BilinearResponse
{
    double sampleRate;

    double omega(double f, double fc) const
    {
        return std::tan(std::numbers::pi * f / sampleRate) /
               std::tan(std::numbers::pi * fc / sampleRate);
    }
    /** g / |1 - W^2 + jW/Q| (low-pass) or g W^2 / |...| (high-pass). */
    double secondOrder(double f, double fc, double q, double gain, bool highPass) const
    {
        const double w = omega(f, fc);
        const double denominator = std::hypot(1.0 - w * w, w / q);
        return gain * (highPass ? w * w : 1.0) / denominator;
    }
    double firstOrder(double f, double fc, bool highPass) const
    {
        const double w = omega(f, fc);
        return (highPass ? w : 1.0) / std::sqrt(1.0 + w * w);
    }
};

/** The level that keeps a resonance of quality q bounded: 0.8333333 sqrt(4q^2 - 1) / (2q^2)
    + 0.166. */
inline double resonanceGain(double q)
{
    return 0.8333333 * std::sqrt(4.0 * q * q - 1.0) / (2.0 * q * q) + 0.166;
}

/** |DFT| of an impulse response at frequency f. */
inline double measuredMagnitude(const std::vector<float>& impulseResponse, double f,
                                double sampleRate)
{
    std::complex<double> sum = 0.0;
    const double w = -2.0 * std::numbers::pi * f / sampleRate;
    for (std::size_t n = 0; n < impulseResponse.size(); ++n)
        sum += double(impulseResponse[n]) * std::polar(1.0, w * double(n));
    return std::abs(sum);
}

} // namespace Tessera::testing
