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
    const InputEvents in = pullInputs();
    if (in.count == 0)
        return nullptr;
    // The state lives in locals for the loop: the output's words may alias the members.
    SynthChangedValue changed = changed_;
    SynthEventList::Appender writer(*out);
    const SynthEvent* const events = in.events;
    const int count = in.count;
    for (int i = 0; i < count; ++i)
    {
        const int offset = events[i].offset();
        if (i + 1 < count && events[i + 1].offset() == offset)
            continue;
        const float value = events[i].value;
        if (changed.admit(value))
            writer.push(offset, 0, value);
    }
    writer.finish();
    changed_ = changed;
    events_ = out->count > 0 ? out : nullptr;
    return events_;
}

void SynthModDisplay::advanceHistory(int frames)
{
    const SynthEventList* events = pull();
    // The output list holds every change of the input, so holding its values between events
    // reproduces the input sample by sample.
    float held = held_;
    const SynthEvent* const list = events ? events->events() : nullptr;
    const int count = events ? events->count : 0;
    float* const ring = history_.data();
    int position = position_;
    int next = 0;
    int i = 0;
    while (i < frames)
    {
        // Take every event due by sample i, then hold its value up to the next one (and up
        // to the ring's end at most); both copies get the same run.
        while (next < count && list[next].offset() <= i)
            held = list[next++].value;
        int end = next < count ? std::min(list[next].offset(), frames) : frames;
        end = std::min(end, i + (historyLength - position));
        const int run = end - i;
        float* const first = ring + position;
        float* const second = first + historyLength;
        for (int k = 0; k < run; ++k)
        {
            first[k] = held;
            second[k] = held;
        }
        position += run;
        if (position == historyLength)
            position = 0;
        i = end;
    }
    position_ = position;
    held_ = held;
    pulled_ = false;
    events_ = nullptr;
}

void SynthModDisplay::skipHistory()
{
    if (const SynthEventList* events = pull())
        held_ = events->events()[events->count - 1].value;
    pulled_ = false;
    events_ = nullptr;
}

const float* SynthModDisplay::historyStart() const
{
    return history_.data() + position_;
}

} // namespace Tessera
