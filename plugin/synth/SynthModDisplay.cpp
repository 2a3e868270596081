#include "synth/SynthModDisplay.h"

#include <algorithm>

namespace Tessera
{

SynthModDisplay::SynthModDisplay() : history_(2 * std::size_t(historyLength), 0.0f)
{
    setName("Modulation readout");
    wantsBlockStart_ = 1;
    declareInput(0, portAny, 1, "Input");
    declareOutput(0, portAny, 1, "Output");
}

void SynthModDisplay::onConnectingOutput(int output)
{
    setOutputType(output, inputDescriptor(0).type);
}

void SynthModDisplay::blockStart(int)
{
    pulled_ = false;
    events_ = nullptr;
}

SynthEventList* SynthModDisplay::getEvents(int output)
{
    return output == 0 ? pull() : nullptr;
}

SynthEventList* SynthModDisplay::pull()
{
    if (pulled_)
        return events_;
    pulled_ = true;
    events_ = nullptr;
    SynthEventList* out = outputList(0);
    if (!out)
        return nullptr;
    out->clear();
    const SynthEventList* in = mergeInputs();
    if (!in)
        return nullptr;
    const SynthEvent* events = in->events();
    for (int i = 0; i < in->count; ++i)
    {
        if (i + 1 < in->count && events[i + 1].offset() == events[i].offset())
            continue;
        if (!written_ || events[i].value != lastWritten_)
        {
            out->push(events[i].offset(), 0, events[i].value);
            lastWritten_ = events[i].value;
            written_ = true;
        }
    }
    events_ = out->count > 0 ? out : nullptr;
    return events_;
}

void SynthModDisplay::advanceHistory(int frames)
{
    const SynthEventList* events = pull();
    // The output list holds every change of the input, so holding its values between events
    // reproduces the input sample by sample.
    float held = history_[std::size_t((position_ + historyLength - 1) % historyLength)];
    int next = 0;
    for (int i = 0; i < frames; ++i)
    {
        while (events && next < events->count && events->events()[next].offset() <= i)
            held = events->events()[next++].value;
        history_[std::size_t(position_)] = held;
        history_[std::size_t(position_ + historyLength)] = held;
        if (++position_ == historyLength)
            position_ = 0;
    }
    pulled_ = false;
    events_ = nullptr;
}

const float* SynthModDisplay::historyStart() const
{
    return history_.data() + position_;
}

} // namespace Tessera
