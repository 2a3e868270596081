#include "synth/SynthOverdrive.h"

#include <algorithm>
#include <cmath>

namespace Tessera
{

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
    // Written without branches so that the loop over a block vectorises: the quadratic
    // 0.999 - d^2 / 2 with d = min(|s| - 1.5, 0), or the straight line up to |s| = 0.5.
    const float s = drive * x;
    const float magnitude = std::fabs(s);
    const float d = std::min(magnitude - 1.5f, 0.0f);
    const float curve = 0.999f - d * d * 0.5f;
    return std::copysign(magnitude <= 0.5f ? magnitude : curve, s);
}

void SynthOverdrive::runSegment(float* samples, int frames) const
{
    const float gain = level_ * envelopeLevel_;
    const float drive = drive_;
    if (!softSaturation_)
    {
        if (drive <= 1.0f)
        {
            for (int i = 0; i < frames; ++i)
                samples[i] = gain * samples[i];
        }
        else
        {
            for (int i = 0; i < frames; ++i)
                samples[i] = gain * std::clamp(drive * samples[i], -1.2f, 1.2f);
        }
        return;
    }
    for (int i = 0; i < frames; ++i)
        samples[i] = gain * shape(samples[i], drive, true);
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
