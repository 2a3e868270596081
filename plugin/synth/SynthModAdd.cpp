#include "synth/SynthModAdd.h"

#include <algorithm>
#include <cstdio>

namespace Tessera
{

SynthModAdd::SynthModAdd()
{
    setName("Modulation value adder");
}

void SynthModAdd::setUp(int terms, int clampMode)
{
    terms_ = std::clamp(terms, 0, maxTerms);
    clampMode_ = clampMode;
    for (int k = 0; k < terms_; ++k)
    {
        std::snprintf(names_[2 * k], sizeof(names_[0]), "Input %d", k);
        std::snprintf(names_[2 * k + 1], sizeof(names_[0]), "Invert %d", k);
        declareInput(2 * k, portAny, 1, names_[2 * k]);
        declareInput(2 * k + 1, portUnipolar, 1, names_[2 * k + 1]);
    }
    std::int32_t type = portAny;
    if ((clampMode_ & clampOn) != 0)
        type = (clampMode_ & clampBipolar) != 0 ? portBipolar : portUnipolar;
    declareOutput(0, type, 1, "Output");
}

void SynthModAdd::onConnectingOutput(int output)
{
    if ((clampMode_ & clampOn) != 0)
        return;
    bool bipolar = false;
    for (int k = 0; k < terms_; ++k)
        bipolar = bipolar || inputDescriptor(2 * k).type == portBipolar;
    setOutputType(output, bipolar ? portBipolar : portUnipolar);
}

float SynthModAdd::sum() const
{
    float total = 0.0f;
    for (int k = 0; k < terms_; ++k)
        total += values_[k];
    if ((clampMode_ & clampOn) != 0)
        total = std::clamp(total, (clampMode_ & clampBipolar) != 0 ? -1.0f : 0.0f, 1.0f);
    return total;
}

SynthEventList* SynthModAdd::getEvents(int output)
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
        const int input = events[i].input();
        const int term = input / 2;
        if (term < terms_)
        {
            if ((input & 1) != 0)
                inverted_[term] = events[i].value >= 0.5f;
            else if (!inverted_[term])
                values_[term] = events[i].value;
            else
                values_[term] = inputDescriptor(input).type == portBipolar ? -events[i].value
                                                                           : 1.0f - events[i].value;
        }
        if (i + 1 == in->count || events[i + 1].offset() != events[i].offset())
            out->push(events[i].offset(), 0, sum());
    }
    return out->count > 0 ? out : nullptr;
}

} // namespace Tessera
