#pragma once

#include "runtime/CommonResult.h"
#include "synth/SynthModDest.h"
#include "synth/SynthModSource.h"

#include <cstdint>

namespace Tessera
{

/** Low-frequency oscillator sending its value as control events: output 0 carries the
    waveform (sine, falling ramp, square, sample-and-hold random; -1 to 1) once per event
    period, output 1 a trigger pulse that is 1 for the first half of each cycle. Both outputs
    of a block start from the same phase; the phase and the random generator run on across
    blocks. */
class SynthLFO2 : public SynthModSource, public SynthModDest
{
public:
    static constexpr std::uint32_t typeCode = fourCC("SLFO");
    enum Input
    {
        inputWaveform = 0,
        inputFrequency = 1,
        inputTrigger = 2,
        inputDelay = 3,
        inputPhase = 4,
    };
    enum Output
    {
        outputNormal = 0,
        outputTrigger = 1,
    };

    SynthLFO2();

    void activate() override;
    void blockStart(int frames) override;
    SynthEventList* getEvents(int output) override;

    /** Applies one input value at once, as an event on that input would. */
    void applyInput(int input, float value);

    float getFrequency() const { return state_.frequency; }
    int getWaveform() const { return state_.waveform; }
    float getPhase() const { return state_.phase; }
    int getEventPeriod() const { return eventPeriod_; }

    /** The next value of the sample-and-hold generator: state <- (state - 7) * state +
        4321123 (mod 2^32), value = state * 2^-31 - 1. */
    static float nextRandom(std::uint32_t& state);

protected:
    CommonResult onOutputsRequested(int blockSize, float sampleRate) override;

private:
    struct State
    {
        float phase = 1.0f;
        float frequency = 1.0f;
        int waveform = 0;
        float random = 0.0f;
        std::uint32_t randomState = 0;
        float fade = 0.0f;
        float fadeStep = 1.0f;
        float delay = 0.0f;
        bool armed = false;
        int countdown = 0;
    };

    void apply(State& state, int input, float value) const;
    void build(int output, SynthEventList& list, State& state);
    void advance(int output, int from, int frames, float step, SynthEventList& list, State& state);
    static void crossings(int output, int at, SynthEventList& list, State& state);

    State state_;      ///< as at the start of the next block
    State blockState_; ///< as at the start of the current block
    const SynthEventList* inputs_ = nullptr;
    int blockLength_ = 0;
    int eventPeriod_ = 1;
    bool inputsPulled_ = false;
    bool outputComputed_ = false;
};

} // namespace Tessera
