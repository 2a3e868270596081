#pragma once

#include "runtime/CommonResult.h"
#include "synth/SynthEventList.h"
#include "synth/SynthModCombiner.h"

#include <cstdint>
#include <vector>

namespace Tessera
{

/** A pass-through readout that also records the control signal for the editor: a ring of
    `historyLength` samples (two seconds at 44.1 kHz), stored twice over so that the most
    recent `historyLength` values can always be read as one array in time order.

    The audio thread writes the ring in `advanceHistory`; the editor thread reads it without a
    lock (a torn read shows at most one stale value). */
class SynthModDisplay : public SynthModCombiner
{
public:
    static constexpr std::uint32_t typeCode = fourCC("SMDI");
    static constexpr int historyLength = 88200;

    SynthModDisplay();

    void blockStart(int frames) override;
    SynthEventList* getEvents(int output) override;

    /** Writes one value per sample of the block (the held value between events) and moves
        the ring on by `frames`. Pulls the input when nothing has pulled it this block. */
    void advanceHistory(int frames);
    /** Takes the block's input as `advanceHistory` does without writing the ring: while
        nobody shows the history, only the held value follows the input. */
    void skipHistory();
    /** The oldest of the `historyLength` most recent values; the rest follow it in memory. */
    const float* historyStart() const;

protected:
    void onConnectingOutput(int output) override;

private:
    SynthEventList* pull();

    std::vector<float> history_;
    int position_ = 0;
    /** The input's value at the end of the last block taken. */
    float held_ = 0.0f;
    bool pulled_ = false;
    SynthEventList* events_ = nullptr;
    SynthChangedValue changed_;
};

} // namespace Tessera
