/*
 * Silences non-finite samples first, then limits both channels with one shared gain that lasts
 * across blocks.
 */
#include "engine/OutputGuard.h"

#include <algorithm>
#include <cmath>

namespace sonaro
{

void OutputGuard::prepare(double sampleRate)
{
    const double rate = sampleRate > 0.0 ? sampleRate : 48000.0;
    // At 48 kHz this is 1/2880 per sample, so a gain near 0 is back at 1 after about 2880 samples.
    releaseStep = float(1000.0 / (releaseMs * rate));
    gain = 1.0f;
}

void OutputGuard::process(float* const channels[2], int n)
{
    long long bad = 0;
    for (int c = 0; c < 2; ++c)
    {
        float* x = channels[c];
        if (x == nullptr)
            continue;
        for (int i = 0; i < n; ++i)
        {
            // Has to precede the limiter: an infinite peak would set the gain to 0, and infinity
            // times 0 is NaN.
            if (!std::isfinite(x[i]))
            {
                x[i] = 0.0f;
                ++bad;
            }
        }
    }
    if (bad > 0)
        nonFinite.fetch_add(bad, std::memory_order_relaxed);

    for (int i = 0; i < n; ++i)
    {
        float peak = 0.0f;
        for (int c = 0; c < 2; ++c)
            if (channels[c] != nullptr)
                peak = std::max(peak, std::fabs(channels[c][i]));
        if (peak * gain > ceiling)
            gain = ceiling / peak;
        for (int c = 0; c < 2; ++c)
            if (channels[c] != nullptr)
                channels[c][i] = std::clamp(channels[c][i] * gain, -ceiling, ceiling);
        // Raised only after use, for the next sample; the cap at 1 keeps quiet passages from being
        // amplified.
        gain = std::min(1.0f, gain + releaseStep);
    }
}

} // namespace sonaro
