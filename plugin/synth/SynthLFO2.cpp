#include "synth/SynthLFO2.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tessera
{

SynthLFO2::SynthLFO2()
{
    setName("LFO");
    wantsBlockStart_ = 1;
    declareInput(inputWaveform, portUnipolar, 1, "Waveform");
    declareInput(inputFrequency, portUnipolar, 1, "Frequency");
    declareInput(inputTrigger, portUnipolar, 1, "Trigger");
    declareInput(inputDelay, portUnipolar, 1, "Delay");
    declareInput(inputPhase, portUnipolar, 1, "Phase");
    declareOutput(outputNormal, portUnipolar, 1, "LFO normal out");
    declareOutput(outputTrigger, portUnipolar, 1, "LFO Trigger out");
    blockState_ = state_;
}

void SynthLFO2::activate()
{
    SynthModSource::activate();
    state_.phase = 1.0f; // the first step restarts the cycle
    state_.fade = 0.0f;  // full after one sample
    state_.fadeStep = 1.0f;
    state_.armed = false;
    blockState_ = state_;
}

void SynthLFO2::blockStart(int frames)
{
    blockState_ = state_;
    blockLength_ = frames;
    inputsPulled_ = false;
    outputComputed_ = false;
    inputs_ = nullptr;
}

float SynthLFO2::nextRandom(std::uint32_t& state)
{
    state = (state - 7u) * state + 4321123u;
    return float(double(state) * (1.0 / 2147483648.0) - 1.0);
}

void SynthLFO2::applyInput(int input, float value)
{
    apply(state_, input, value);
    blockState_ = state_;
}

void SynthLFO2::apply(State& state, int input, float v) const
{
    switch (input)
    {
    case inputWaveform:
        state.waveform = std::clamp(int(3.0f * v + 0.1666667f), 0, 3);
        break;
    case inputFrequency:
        state.frequency = 99.95f * v + 0.05f;
        break;
    case inputTrigger:
        if (v >= 0.5f)
        {
            state.armed = false;
            state.phase = 1.0f;
            state.fade = 0.0f;
            state.fadeStep = state.delay == 0.0f ? 1.0f : 1.0f / (sampleRate_ * state.delay);
        }
        else
        {
            state.armed = true;
        }
        break;
    case inputDelay:
        state.delay = 3.0f * v;
        break;
    case inputPhase:
        state.phase = v;
        break;
    default:
        break;
    }
}

SynthEventList* SynthLFO2::getEvents(int output)
{
    if (output < 0 || output >= getOutputCount())
        return nullptr;
    SynthEventList* list = outputList(output);
    if (!list)
        return nullptr;
    if (!inputsPulled_)
    {
        inputs_ = mergeInputs();
        inputsPulled_ = true;
    }
    State state = blockState_;
    build(output, *list, state);
    if (!outputComputed_)
    {
        state_ = state;
        outputComputed_ = true;
    }
    return list->count > 0 ? list : nullptr;
}

float SynthLFO2::waveValue(const State& s)
{
    switch (s.waveform)
    {
    case 0:
        return float(std::sin(2.0 * std::numbers::pi * s.phase));
    case 1:
        return 1.0f - 2.0f * s.phase; // falling ramp
    case 2:
        return s.phase >= 0.5f ? 1.0f : -1.0f;
    default:
        return s.random;
    }
}

void SynthLFO2::crossings(int output, int at, SynthEventList& list, State& s)
{
    // The state evolves the same whichever output is built, so that either may be the one
    // whose end state carries into the next block.
    if (s.armed && s.phase >= 0.5f)
    {
        s.armed = false;
        if (output == outputTrigger)
            list.push(at, 0, 0.0f);
    }
    if (s.phase >= 1.0f)
    {
        s.phase -= 1.0f;
        s.random = nextRandom(s.randomState);
        s.armed = true;
        if (output == outputTrigger)
            list.push(at, 0, 1.0f);
    }
}

void SynthLFO2::advance(int output, int from, int frames, float step, SynthEventList& list,
                        State& s)
{
    // Nothing is sent in these samples except at phase crossings: move the phase on to each
    // crossing in one go instead of sample by sample.
    s.fade = std::min(s.fade + float(frames) * s.fadeStep, 1.0f);
    s.countdown -= frames;
    if (step <= 0.0f)
        return;
    if (frames == 1)
    {
        // The usual run between values one sample apart: the crossing search below reduces
        // to one step and one comparison.
        const float threshold = s.armed && s.phase < 0.5f ? 0.5f : 1.0f;
        s.phase += step;
        if (s.phase >= threshold)
            crossings(output, from, list, s);
        return;
    }
    while (frames > 0)
    {
        const float threshold = s.armed && s.phase < 0.5f ? 0.5f : 1.0f;
        int k = std::max(1, int(std::ceil((threshold - s.phase) / step)));
        if (s.phase + float(k) * step < threshold)
            ++k;
        while (k > 1 && s.phase + float(k - 1) * step >= threshold)
            --k;
        if (k > frames)
        {
            s.phase += float(frames) * step;
            return;
        }
        s.phase += float(k) * step;
        crossings(output, from + k - 1, list, s);
        from += k;
        frames -= k;
    }
}

void SynthLFO2::build(int output, SynthEventList& list, State& s)
{
    list.clear();
    const int eventCount = inputs_ ? inputs_->count : 0;
    const auto rate = [this](const State& state)
    {
        return sampleRate_ > 0.0f ? state.frequency * sampleRateReciprocal_ : 0.0f;
    };
    float step = rate(s);
    int next = 0;
    int i = 0;
    while (i < blockLength_)
    {
        bool changed = false;
        while (next < eventCount && inputs_->events()[next].offset() <= i)
        {
            const SynthEvent& event = inputs_->events()[next++];
            apply(s, event.input(), event.value);
            changed = true;
        }
        if (changed)
            step = rate(s);

        // One sample by the rule: fade, value once per period, phase step and crossings.
        s.fade = std::min(s.fade + s.fadeStep, 1.0f);
        if (s.countdown <= 0)
        {
            s.countdown = eventPeriod_;
            if (output == outputNormal)
                list.push(i, 0, waveValue(s) * s.fade);
        }
        --s.countdown;
        s.phase += step;
        crossings(output, i, list, s);
        ++i;

        // Then the samples up to the next value or input event.
        int run = std::min(blockLength_ - i, std::max(s.countdown, 0));
        if (next < eventCount)
            run = std::min(run, inputs_->events()[next].offset() - i);
        if (run > 0)
        {
            advance(output, i, run, step, list, s);
            i += run;
        }
    }
}

CommonResult SynthLFO2::onOutputsRequested(int blockSize, float sampleRate)
{
    const int normalCapacity = outputRequest(outputNormal);
    grantOutput(outputNormal, normalCapacity);
    const double perBlock = sampleRate > 0.0f ? double(blockSize) / sampleRate * 100.0 : 0.0;
    grantOutput(outputTrigger, int(std::floor(perBlock + 1.0)));
    // One event per period keeps output 0 within its capacity.
    eventPeriod_ = normalCapacity > 0 ? blockSize / normalCapacity + 1 : blockSize + 1;
    return requestAllInputs(normalCapacity, blockSize, sampleRate);
}

} // namespace Tessera
