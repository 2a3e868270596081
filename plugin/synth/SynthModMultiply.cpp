/*
 * Multiplies a control value by an amount, with an optional inversion, and sends the product only
 * when it changes. Events update the three stored inputs in offset order, and the state is carried
 * from one block to the next, so an input that stays silent keeps its last value.
 */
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
    changed_.written = false; // the first value after a resume is always sent
}

SynthEventList* SynthModMultiply::getEvents(int output)
{
    SynthEventList* out = output == 0 ? outputList(0) : nullptr;
    if (!out)
        return nullptr;
    out->clear();
    const InputEvents in = pullInputs();
    if (in.count == 0)
        return nullptr;

    // The state lives in locals for the loop: the output's words may alias the members.
    const bool bipolar = inputDescriptor(inputValue).type == portBipolar;
    float input = input_;
    float amount = amount_;
    bool inverted = inverted_;
    SynthChangedValue changed = changed_;
    SynthEventList::Appender writer(*out);
    const SynthEvent* const events = in.events;
    const int count = in.count;
    for (int i = 0; i < count; ++i)
    {
        // An untagged lone list names its input once in `in.input`; its events' own high bits
        // belong to the source and must not be read.
        switch (in.input >= 0 ? in.input : events[i].input())
        {
        case inputValue:
            input = events[i].value;
            break;
        case inputAmount:
            amount = events[i].value;
            break;
        case inputInvert:
            inverted = events[i].value >= 0.5f;
            break;
        default:
            break;
        }
        // Waits until all events at one offset are applied: value 0.5 and amount 0.8 both at
        // offset 3 give a single 0.4, with no half-updated product before it.
        const int offset = events[i].offset();
        if (i + 1 < count && events[i + 1].offset() == offset)
            continue;
        // amount x input; inverted: negated for a bipolar input, else (1 - input) x amount.
        const float value = !inverted ? amount * input
                            : bipolar ? -(amount * input)
                                      : (1.0f - input) * amount;
        // Inverted, with input 0.25 and amount 0.8, a bipolar input gives -0.2 and any other type
        // gives 0.75 x 0.8 = 0.6.
        if (changed.admit(value))
            writer.push(offset, 0, value);
    }
    writer.finish();
    input_ = input;
    amount_ = amount;
    inverted_ = inverted;
    changed_ = changed;
    return out->count > 0 ? out : nullptr;
}

} // namespace Tessera
