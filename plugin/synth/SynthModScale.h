#pragma once

#include "runtime/CommonResult.h"
#include "synth/SynthModDest.h"
#include "synth/SynthModSource.h"

#include <cstdint>

namespace Tessera
{

/** Maps every input event to clamp((value + offset) x factor, low, high) at the same offset. */
class SynthModScale : public SynthModSource, public SynthModDest
{
public:
    static constexpr std::uint32_t typeCode = fourCC("SMSC");

    SynthModScale();

    void setScaling(float offset, float factor, float low, float high);
    SynthEventList* getEvents(int output) override;

protected:
    CommonResult onOutputsRequested(int blockSize, float sampleRate) override;
    void onInputsGranted() override;

private:
    float offset_ = 0.0f;
    float factor_ = 1.0f;
    float low_ = -1.0f;
    float high_ = 1.0f;
};

} // namespace Tessera
