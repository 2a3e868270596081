#pragma once

#include "runtime/CommonResult.h"
#include "synth/SynthModCombiner.h"

#include <cstdint>

namespace Tessera
{

/** Maps every input event to clamp((value + offset) x factor, low, high) at the same offset. */
class SynthModScale : public SynthModCombiner
{
public:
    static constexpr std::uint32_t typeCode = fourCC("SMSC");

    SynthModScale();

    void setScaling(float offset, float factor, float low, float high);
    SynthEventList* getEvents(int output) override;

private:
    float offset_ = 0.0f;
    float factor_ = 1.0f;
    float low_ = -1.0f;
    float high_ = 1.0f;
};

} // namespace Tessera
