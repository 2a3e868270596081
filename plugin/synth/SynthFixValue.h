#pragma once

#include "runtime/CommonResult.h"
#include "synth/SynthModSource.h"

#include <atomic>
#include <cstdint>

namespace Tessera
{

/** A held control value sent on each of its outputs once after every `setValue` and once more
    after each activation. `setValue` may run on the parameter thread while the audio thread
    pulls: value and offset are single words published by the per-output "not yet sent" bits. */
class SynthFixValue : public SynthModSource
{
public:
    static constexpr std::uint32_t typeCode = fourCC("SFVA");

    SynthFixValue();

    /** Declares `outputs` outputs (at most 32) of port type `type` and holds `value`. */
    void setUp(std::int32_t type, float value, int outputs);
    /** Holds `value`, to be sent at `offset` of the next block in which each output is pulled. */
    void setValue(int offset, float value);
    float getValue() const { return value_.load(std::memory_order_relaxed); }

    void activate() override;
    SynthEventList* getEvents(int output) override;

protected:
    CommonResult onOutputsRequested(int blockSize, float sampleRate) override;

private:
    void markAllUnsent();

    std::atomic<float> value_{0.0f};
    std::atomic<int> offset_{0};
    std::atomic<std::uint32_t> unsent_{0};
};

} // namespace Tessera
