#include "synth/SynthMultiModeFilter.h"

#include "synth/detail/FilterStages.h"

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
        planStages(currentWarp_, controlPosition());
}

void SynthMultiModeFilter::glideThrough(int from, int to)
{
    // In locals: planning may run the audio pass, which never reads them.
    float current = currentWarp_;
    const float target = targetWarp_;
    const float step = glideStep_;
    for (int i = from; i < to && current != target; ++i)
    {
        current = detail::glideTowards(current, target, step);
        planStages(current, i);
    }
    currentWarp_ = current;
}

} // namespace Tessera
