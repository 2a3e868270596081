/*
 * Runs a one-pole high-pass over each channel, carrying the last input and output from block to
 * block so that block borders leave no step.
 */
#include "engine/OffsetRemover.h"

#include <cmath>

namespace sonaro
{

void OffsetRemover::prepare(double sampleRate)
{
    const double rate = sampleRate > 0.0 ? sampleRate : 48000.0;
    r = std::exp(-2.0 * M_PI * cutoffHz / rate);
    g = (1.0 + r) / 2.0;
    for (int c = 0; c < 2; ++c)
        previousIn[c] = previousOut[c] = 0.0;
}

void OffsetRemover::process(float* const channels[2], int n)
{
    // prepare leaves g at 0.5 or more, so zero means it has not run yet.
    if (g == 0.0)
        prepare(48000.0);
    for (int c = 0; c < 2; ++c)
    {
        float* x = channels[c];
        if (x == nullptr)
            continue;
        double in1 = previousIn[c], out1 = previousOut[c];
        for (int i = 0; i < n; ++i)
        {
            // Kept aside because x[i] is overwritten before in1 needs the input.
            const double in = x[i];
            const double out = g * (in - in1) + r * out1;
            x[i] = float(out);
            in1 = in;
            out1 = out;
        }
        // Far below what a float can show: left to decay, it would run into denormals.
        previousIn[c] = in1;
        previousOut[c] = std::fabs(out1) < 1e-30 ? 0.0 : out1;
    }
}

} // namespace sonaro
