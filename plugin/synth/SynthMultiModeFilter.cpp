#include "synth/SynthMultiModeFilter.h"

#include <numbers>

namespace Tessera
{
namespace
{

/** 120 Hz per sample: the warp of 120 Hz is 120 pi / fs (44.1 kHz while no rate is set). */
float glideStepFor(float sampleRate)
{
    const float rate = sampleRate > 0.0f ? sampleRate : 44100.0f;
    return float(120.0 * std::numbers::pi / rate);
}

} // namespace

SynthMultiModeFilter::SynthMultiModeFilter() : SynthResFilter(Kind::multiMode)
{
    currentWarp_ = targetWarp_;
    stepSize_ = glideStepFor(sampleRate_);
}

void SynthMultiModeFilter::setSampleRate(float rate)
{
    SynthResFilter::setSampleRate(rate);
    stepSize_ = glideStepFor(sampleRate_);
}

void SynthMultiModeFilter::onTargetChanged()
{
    glideStep_ = targetWarp_ >= currentWarp_ ? stepSize_ : -stepSize_;
    if (targetWarp_ == currentWarp_)
        computeStages(currentWarp_, false);
}

void SynthMultiModeFilter::runSegment(float* samples, int frames)
{
    Glide glide{currentWarp_, targetWarp_, glideStep_};
    glideStages(samples, frames, glide);
}

} // namespace Tessera
