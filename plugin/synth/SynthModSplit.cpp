/*
 * Passes one input list on to all outputs: the largest request among them goes to the input, and
 * what the input is granted goes back to every output.
 */
#include "synth/SynthModSplit.h"

#include <algorithm>
#include <cstdio>

namespace Tessera
{

SynthModSplit::SynthModSplit()
{
    setName("Modulation signal splitter");
    // Without block starts, pulled_ would stay set and the first block's list be answered for
    // good.
    wantsBlockStart_ = 1;
    declareInput(0, portAny, 1, "Input");
}

void SynthModSplit::setUp(int outputs)
{
    outputs = std::clamp(outputs, 0, maxOutputs);
    for (int k = 0; k < outputs; ++k)
    {
        std::snprintf(names_[k], sizeof(names_[0]), "Output %d", k);
        declareOutput(k, portAny, 1, names_[k]);
    }
}

void SynthModSplit::blockStart(int)
{
    pulled_ = false;
    events_ = nullptr;
}

SynthEventList* SynthModSplit::getEvents(int output)
{
    if (output < 0 || output >= getOutputCount())
        return nullptr;
    // A flag of its own, as null is a valid answer and must not cause a second pull.
    if (!pulled_)
    {
        events_ = mergeInputs();
        pulled_ = true;
    }
    return events_;
}

void SynthModSplit::onConnectingOutput(int output)
{
    // The outputs carry whatever the input carries.
    setOutputType(output, inputDescriptor(0).type);
}

CommonResult SynthModSplit::onOutputsRequested(int blockSize, float sampleRate)
{
    return requestAllInputs(largestOutputRequest(), blockSize, sampleRate);
}

void SynthModSplit::onInputsGranted()
{
    for (int k = 0; k < getOutputCount(); ++k)
        grantOutput(k, inputCapacity(0));
}

} // namespace Tessera
