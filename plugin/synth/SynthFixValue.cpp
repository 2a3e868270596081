/*
 * Hands a held value to the pulling thread through one bit per output. setValue stores value and
 * offset and then sets the bits; getEvents clears its output's bit and builds a one-event list, or
 * answers null when the bit was already clear.
 */
#include "synth/SynthFixValue.h"

#include <algorithm>

namespace Tessera
{

SynthFixValue::SynthFixValue()
{
    setName("Fixed value ModSource");
}

void SynthFixValue::setUp(std::int32_t type, float value, int outputs)
{
    outputs = std::clamp(outputs, 0, maxOutputs);
    for (int i = 0; i < outputs; ++i)
        declareOutput(i, type, 1, "Fixed value");
    // Comes after the declarations, since marking covers only the outputs that exist by then.
    setValue(0, value);
}

void SynthFixValue::setValue(int offset, float value)
{
    value_.store(value, std::memory_order_relaxed);
    offset_.store(offset, std::memory_order_relaxed);
    markAllUnsent();
}

void SynthFixValue::markAllUnsent()
{
    const int n = getOutputCount();
    // Two outputs give binary 11; 32 is split off because shifting a 32-bit word by its full width
    // is undefined.
    const std::uint32_t all = n >= 32 ? 0xFFFFFFFFu : ((1u << n) - 1u);
    unsent_.store(all, std::memory_order_release);
}

void SynthFixValue::activate()
{
    SynthModSource::activate();
    markAllUnsent();
}

SynthEventList* SynthFixValue::getEvents(int output)
{
    if (output < 0 || output >= getOutputCount())
        return nullptr;
    SynthEventList* list = outputList(output);
    if (!list)
        return nullptr;
    const std::uint32_t bit = 1u << output;
    // Most blocks have nothing to send: a plain load spares them the locked read-modify-write.
    // A bit set meanwhile is seen by the next block's load.
    if ((unsent_.load(std::memory_order_relaxed) & bit) == 0)
        return nullptr;
    // Cleared before value and offset are read: a setValue in between sets the bit again, so the
    // newer value still goes out with a later pull.
    if ((unsent_.fetch_and(~bit, std::memory_order_acq_rel) & bit) == 0)
        return nullptr;
    const int lastOffset = std::max(getBlockSize() - 1, 0);
    list->clear();
    list->push(std::clamp(offset_.load(std::memory_order_relaxed), 0, lastOffset), 0,
               value_.load(std::memory_order_relaxed));
    return list->count > 0 ? list : nullptr;
}

CommonResult SynthFixValue::onOutputsRequested(int, float)
{
    for (int i = 0; i < getOutputCount(); ++i)
        grantOutput(i, 1);
    return Result::ok;
}

} // namespace Tessera
