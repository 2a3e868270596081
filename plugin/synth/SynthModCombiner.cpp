/*
 * Links the two directions of negotiation: a request on output 0 goes to the inputs, and their
 * summed grants come back as its capacity.
 */
#include "synth/SynthModCombiner.h"

namespace Tessera
{

CommonResult SynthModCombiner::onOutputsRequested(int blockSize, float sampleRate)
{
    return requestAllInputs(outputRequest(0), blockSize, sampleRate);
}

void SynthModCombiner::onInputsGranted()
{
    grantOutput(0, inputCapacitySum());
}

} // namespace Tessera
