#pragma once

#include "runtime/CommonResult.h"
#include "synth/SynthModDest.h"
#include "synth/SynthModSource.h"

namespace Tessera
{

/** Common base of the control modules with one output computed from their inputs
    (adder, multiplier, scaler, readout): the output's request passes up to every
    input, and the output's capacity is the sum of the inputs' capacities. */
class SynthModCombiner : public SynthModSource, public SynthModDest
{
protected:
    SynthModCombiner() = default;

    CommonResult onOutputsRequested(int blockSize, float sampleRate) override;
    void onInputsGranted() override;
};

} // namespace Tessera
