#pragma once

#include "runtime/CommonResult.h"
#include "synth/SynthResFilter.h"

#include <cstdint>

namespace Tessera
{

/** The main resonant filter: low- or high-pass at 12, 18 or 24 dB per octave, whose cutoff
    glides towards each new target by 120 Hz per sample, recomputing the stage coefficients
    at every glide step. */
class SynthMultiModeFilter : public SynthResFilter
{
public:
    static constexpr std::uint32_t typeCode = fourCC("SMMF");

    SynthMultiModeFilter();

    void setSampleRate(float rate) override;

    bool isHighPassMode() const { return highPassMode_; }
    /** The warp value the coefficients currently follow. */
    float glideWarp() const { return currentWarp_; }

protected:
    /** Before each sample in which the warp still differs from the target it steps on, and
        the stages are recomputed for it. */
    void glideThrough(int from, int to) override;
    void onTargetChanged() override;
    float effectiveWarp() const override { return currentWarp_; }

private:
    float currentWarp_ = 0.0f;
    float glideStep_ = 0.0f;
    /** The size of one glide step (120 Hz) at the current rate. */
    float stepSize_ = 0.0f;
};

} // namespace Tessera
