#include "synth/SynthModMultiply.h"

namespace Tessera
{

SynthModMultiply::SynthModMultiply()
{
    setName("Modulation value multiplyer");
    declareInput(inputValue, portAny, 1, "Input");
    declareInput(inputAmount, portBipolar, 1, "Amount");
    declareInput(inputInvert, portUnipolar, 1, "Input Invert");
    declareOutput(0, portBipolar, 1, "Output");
}

void SynthModMultiply::activate()
{
    SynthModSource::activate();
    written_ = false; // the first value after a resume is always sent
}

float SynthModMultiply::product() const
{
    if (!inverted_)
        return amount_ * input_;
    if (inputDescriptor(inputValue).type == portBipolar)
        return -(amount_ * input_);
    return (1.0f - input_) * amount_;
}

SynthEventList* SynthModMultiply::getEvents(int output)
{
    SynthEventList* out = output == 0 ? outputList(0) : nullptr;
    if (!out)
        return nullptr;
    out->clear();
    const SynthEventList* in = mergeInputs();
    if (!in)
        return nullptr;
    const SynthEvent* events = in->events();
    for (int i = 0; i < in->count; ++i)
    {
        switch (events[i].input())
        {
        case inputValue:
            input_ = events[i].value;
            break;
        case inputAmount:
            amount_ = events[i].value;
            break;
        case inputInvert:
            inverted_ = events[i].value >= 0.5f;
            break;
        default:
            break;
        }
        if (i + 1 < in->count && events[i + 1].offset() == events[i].offset())
            continue;
        const float value = product();
        if (!written_ || value != lastWritten_)
        {
            out->push(events[i].offset(), 0, value);
            lastWritten_ = value;
            written_ = true;
        }
    }
    return out->count > 0 ? out : nullptr;
}

} // namespace Tessera
