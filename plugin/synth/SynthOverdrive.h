#pragma once

#include "runtime/CommonResult.h"
#include "synth/SynthFilter.h"
#include "synth/SynthModDest.h"

#include <cstdint>

namespace Tessera
{

/** Drives the signal into a hard clipper (at +-1.2) or a soft saturator that flattens at
    0.999, scaled by level x envelope level. Silent until its level inputs have sent once. */
class SynthOverdrive : public SynthFilter, public SynthModDest
{
public:
    static constexpr std::uint32_t typeCode = fourCC("SODR");
    enum Input
    {
        inputOverdrive = 0,
        inputEnvelopeLevel = 1,
        inputLevel = 2,
        inputSoftSaturation = 3,
    };

    SynthOverdrive();

    float updateIntervalMs() const override { return 10.0f; }

    /** Applies one input value at once, as an event on that input would. */
    void applyInput(int input, float value);

    float getDrive() const { return drive_; }
    float getGain() const { return level_ * envelopeLevel_; }

    /** The curve for one sample, before the gain: the output for drive `drive`, input `x`. */
    static float shape(float x, float drive, bool softSaturation);

protected:
    void processAudio(int frames, float sampleRate) override;

private:
    void runSegment(float* samples, int frames) const;

    float drive_ = 1.0f;
    float envelopeLevel_ = 0.0f;
    float level_ = 0.0f;
    bool softSaturation_ = false;
};

} // namespace Tessera
