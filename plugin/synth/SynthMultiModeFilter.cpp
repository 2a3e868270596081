#include "synth/SynthMultiModeFilter.h"

#include <numbers>

namespace Tessera
{

SynthMultiModeFilter::SynthMultiModeFilter() : SynthResFilter(Kind::multiMode)
{
    currentWarp_ = targetWarp_;
}

void SynthMultiModeFilter::onTargetChanged()
{
    // 120 Hz per sample: the warp of 120 Hz is 120 pi / fs.
    const float rate = sampleRate_ > 0.0f ? sampleRate_ : 44100.0f;
    const float step = float(120.0 * std::numbers::pi / rate);
    glideStep_ = targetWarp_ >= currentWarp_ ? step : -step;
    if (targetWarp_ == currentWarp_)
        computeStages(currentWarp_, false);
}

void SynthMultiModeFilter::runSegment(float* samples, int frames)
{
    int done = 0;
    while (done < frames && currentWarp_ != targetWarp_)
    {
        const float next = currentWarp_ + glideStep_;
        const bool reached = glideStep_ > 0.0f ? next >= targetWarp_ : next <= targetWarp_;
        currentWarp_ = reached ? targetWarp_ : next;
        computeStages(currentWarp_, false);
        runStages(samples + done, 1);
        ++done;
    }
    runStages(samples + done, frames - done);
}

} // namespace Tessera
