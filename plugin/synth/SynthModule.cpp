/*
 * Stores the rate, block size and port flags of a module.
 */
#include "synth/SynthModule.h"

namespace Tessera
{

void SynthModule::setSampleRate(float rate)
{
    sampleRate_ = rate;
    // A rate of 0 has no reciprocal, so the last usable one stays.
    if (rate > 0.0f)
        sampleRateReciprocal_ = 1.0f / rate;
}

int SynthModule::setBlockSize(int frames)
{
    blockSize_ = frames;
    return 0;
}

bool SynthModule::setHasOutputs(bool flag)
{
    const bool old = hasOutputs_;
    hasOutputs_ = flag;
    return old;
}

bool SynthModule::setHasInputs(bool flag)
{
    const bool old = hasInputs_;
    hasInputs_ = flag;
    return old;
}

} // namespace Tessera
