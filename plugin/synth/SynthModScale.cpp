/*
 * Scales and limits the events of the merged input, rebuilding the output list at every pull of
 * output 0.
 */
#include "synth/SynthModScale.h"

#include <algorithm>

namespace Tessera
{

SynthModScale::SynthModScale()
{
    setName("Modulation value scaler");
    declareInput(0, portAny, 1, "Input");
    declareOutput(0, portAny, 1, "Output");
}

void SynthModScale::setScaling(float offset, float factor, float low, float high)
{
    offset_ = offset;
    factor_ = factor;
    low_ = low;
    high_ = high;
}

SynthEventList* SynthModScale::getEvents(int output)
{
    SynthEventList* out = output == 0 ? outputList(0) : nullptr;
    if (!out)
        return nullptr;
    // Cleared before the input is pulled, so that no event of the last pull is left even when
    // there is no input.
    out->clear();
    const SynthEventList* in = mergeInputs();
    if (!in)
        return nullptr;
    for (const SynthEvent& event : *in)
    {
        // std::clamp would assert low <= high; a reversed range keeps the upper limit last.
        const float scaled = (event.value + offset_) * factor_;
        out->push(event.offset(), 0, std::min(std::max(scaled, low_), high_));
    }
    return out->count > 0 ? out : nullptr;
}

} // namespace Tessera
