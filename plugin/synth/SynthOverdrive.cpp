#include "synth/SynthOverdrive.h"

#include <algorithm>
#include <cmath>
#include <experimental/simd>

namespace Tessera
{
namespace
{

namespace stdx = std::experimental;
using Float4 = stdx::fixed_size_simd<float, 4>;

/** The soft saturator for the driven sample `s`: the quadratic 0.999 - d^2 / 2 with
    d = min(|s| - 1.5, 0), or the straight line up to |s| = 0.5. */
inline float softCurve(float s)
{
    const float magnitude = std::fabs(s);
    const float d = std::min(magnitude - 1.5f, 0.0f);
    const float curve = 0.999f - d * d * 0.5f;
    return std::copysign(magnitude <= 0.5f ? magnitude : curve, s);
}

/** `softCurve` for four samples at once, with the same arithmetic (the compiler turns the
    scalar form into branches, which noise makes unpredictable). */
inline Float4 softCurve(Float4 s)
{
    const Float4 magnitude = stdx::abs(s);
    Float4 d = magnitude - 1.5f;
    stdx::where(d > 0.0f, d) = 0.0f;
    Float4 curve = 0.999f - d * d * 0.5f;
    stdx::where(magnitude <= 0.5f, curve) = magnitude;
    return stdx::copysign(curve, s);
}

/** Runs `curve` over the block in groups of four (a fixed count the compiler turns into
    vector code), then over the rest. */
template <class Curve> inline void shapeBlock(float* samples, int frames, Curve curve)
{
    int i = 0;
    for (; i + 4 <= frames; i += 4)
        for (int j = 0; j < 4; ++j)
            samples[i + j] = curve(samples[i + j]);
    for (; i < frames; ++i)
        samples[i] = curve(samples[i]);
}

/** The soft saturator over the block with gain `gain` after drive `drive`. */
inline void saturateBlock(float* samples, int frames, float gain, float drive)
{
    int i = 0;
    for (; i + 4 <= frames; i += 4)
    {
        const Float4 x(samples + i, stdx::element_aligned);
        (gain * softCurve(drive * x)).copy_to(samples + i, stdx::element_aligned);
    }
    for (; i < frames; ++i)
        samples[i] = gain * softCurve(drive * samples[i]);
}

} // namespace

SynthOverdrive::SynthOverdrive()
{
    setName("Overdrive synth module");
    declareInput(inputOverdrive, portBipolar, 1, "Overdrive");
    declareInput(inputEnvelopeLevel, portUnipolar, 1, "EGLevel");
    declareInput(inputLevel, portBipolar, 1, "Level");
    declareInput(inputSoftSaturation, portUnipolar, 1, "Softsat");
}

void SynthOverdrive::applyInput(int input, float v)
{
    switch (input)
    {
    case inputOverdrive:
        drive_ = float(std::pow(100.0, double(std::clamp(v, 0.0f, 1.0f))));
        break;
    case inputEnvelopeLevel:
        envelopeLevel_ = v * v * v;
        break;
    case inputLevel:
    {
        const float level = std::clamp(v, 0.0f, 1.0f);
        level_ = level * level;
        break;
    }
    case inputSoftSaturation:
        softSaturation_ = v >= 0.5f;
        break;
    default:
        break;
    }
}

float SynthOverdrive::shape(float x, float drive, bool softSaturation)
{
    if (!softSaturation)
        return drive <= 1.0f ? x : std::clamp(drive * x, -1.2f, 1.2f);
    return softCurve(drive * x);
}

void SynthOverdrive::runSegment(float* samples, int frames) const
{
    const float gain = level_ * envelopeLevel_;
    const float drive = drive_;
    if (softSaturation_)
        saturateBlock(samples, frames, gain, drive);
    else if (drive <= 1.0f)
        shapeBlock(samples, frames, [=](float x) { return gain * x; });
    else
        shapeBlock(samples, frames,
                   [=](float x) { return gain * std::clamp(drive * x, -1.2f, 1.2f); });
}

void SynthOverdrive::processAudio(int frames, float)
{
    float* samples = inputBuffer(0);
    const SynthEventList* events = mergeInputs();
    int position = 0;
    if (events)
    {
        for (const SynthEvent& event : *events)
        {
            const int offset = std::min(event.offset(), frames);
            if (offset > position)
            {
                runSegment(samples + position, offset - position);
                position = offset;
            }
            applyInput(event.input(), event.value);
        }
    }
    if (frames > position)
        runSegment(samples + position, frames - position);
}

} // namespace Tessera
