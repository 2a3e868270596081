/*
 * Keeps the latest value of each term and writes their sum, one total per event offset. setUp
 * declares a value and an invert input per term and the output, whose type, if clamping is off, is
 * settled on connection. getEvents works on local copies of the terms and stores them back, so a
 * term without new events keeps its value into the next call.
 */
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
    // One bipolar term is enough to make an unclamped sum bipolar. The term types are read as this
    // runs, so the sources should be connected before the output.
    setOutputType(output, bipolar ? portBipolar : portUnipolar);
}

SynthEventList* SynthModAdd::getEvents(int output)
{
    SynthEventList* out = output == 0 ? outputList(0) : nullptr;
    if (!out)
        return nullptr;
    out->clear();
    const InputEvents in = pullInputs();
    if (in.count == 0)
        return nullptr;

    // The terms live in locals for the loop: the output's words may alias the members.
    const int terms = terms_;
    const bool clamp = (clampMode_ & clampOn) != 0;
    const float low = (clampMode_ & clampBipolar) != 0 ? -1.0f : 0.0f;
    float values[maxTerms];
    bool inverted[maxTerms];
    bool bipolar[maxTerms];
    for (int k = 0; k < terms; ++k)
    {
        values[k] = values_[k];
        inverted[k] = inverted_[k];
        bipolar[k] = inputDescriptor(2 * k).type == portBipolar;
    }
    SynthEventList::Appender writer(*out);
    const SynthEvent* const events = in.events;
    const int count = in.count;
    for (int i = 0; i < count; ++i)
    {
        // A non-negative in.input names the input for all events; otherwise each event carries its
        // own.
        const int input = in.input >= 0 ? in.input : events[i].input();
        const int term = input / 2;
        const float value = events[i].value;
        if (term < terms)
        {
            // An invert event changes only the flag. The stored value stays as it is until the
            // term's next value event.
            if ((input & 1) != 0)
                inverted[term] = value >= 0.5f;
            else if (!inverted[term])
                values[term] = value;
            else
                values[term] = bipolar[term] ? -value : 1.0f - value;
        }
        const int offset = events[i].offset();
        // Events at one offset are all applied before a total is written, so no half-updated sum
        // goes out. This relies on equal offsets being adjacent.
        if (i + 1 < count && events[i + 1].offset() == offset)
            continue;
        float total = 0.0f;
        for (int k = 0; k < terms; ++k)
            total += values[k];
        if (clamp)
            total = std::clamp(total, low, 1.0f);
        writer.push(offset, 0, total);
    }
    writer.finish();
    for (int k = 0; k < terms; ++k)
    {
        values_[k] = values[k];
        inverted_[k] = inverted[k];
    }
    return out->count > 0 ? out : nullptr;
}

} // namespace Tessera
