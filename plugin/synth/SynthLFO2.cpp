#include "synth/SynthLFO2.h"

#include "synth/detail/TurnSine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tessera
{
namespace
{

/** The waveform's value at `phase` (file-local so that it is inlined into the sample loop). */
float waveValue(int waveform, float phase, float random)
{
    switch (waveform)
    {
    case 0:
        return detail::sineOfTurns(phase);
    case 1:
        return 1.0f - 2.0f * phase; // falling ramp
    case 2:
        return phase >= 0.5f ? 1.0f : -1.0f;
    default:
        return random;
    }
}

} // namespace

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

void SynthLFO2::build(int output, SynthEventList& list, State& state)
{
    list.clear();
    // The loop runs on scalar copies of the state and of the members it reads, with the
    // list's count held by `writer`: the list's words may alias members, and a variable
    // whose address a call takes stays in memory. The rare steps that work on a whole State
    // (input events, phase crossings, longer runs) get it packed into `s` around them.
    State s = state;
    float phase = s.phase;
    float fade = s.fade;
    float fadeStep = s.fadeStep;
    float random = s.random;
    int waveform = s.waveform;
    int countdown = s.countdown;
    bool armed = s.armed;
    SynthEventList::Appender writer(list);
    const auto onState = [&](auto&& change)
    {
        s.phase = phase;
        s.fade = fade;
        s.fadeStep = fadeStep;
        s.random = random;
        s.waveform = waveform;
        s.countdown = countdown;
        s.armed = armed;
        writer.finish();
        change();
        writer = SynthEventList::Appender(list);
        phase = s.phase;
        fade = s.fade;
        fadeStep = s.fadeStep;
        random = s.random;
        waveform = s.waveform;
        countdown = s.countdown;
        armed = s.armed;
    };

    const SynthEvent* const inputEvents = inputs_ ? inputs_->events() : nullptr;
    const int eventCount = inputs_ ? inputs_->count : 0;
    const int blockLength = blockLength_;
    const int eventPeriod = eventPeriod_;
    const bool normal = output == outputNormal;
    const bool running = sampleRate_ > 0.0f;
    const float reciprocal = sampleRateReciprocal_;
    float step = running ? s.frequency * reciprocal : 0.0f;
    int next = 0;
    int i = 0;
    while (i < blockLength)
    {
        if (next < eventCount && inputEvents[next].offset() <= i)
        {
            onState(
                [&]
                {
                    while (next < eventCount && inputEvents[next].offset() <= i)
                    {
                        const SynthEvent& event = inputEvents[next++];
                        apply(s, event.input(), event.value);
                    }
                });
            step = running ? s.frequency * reciprocal : 0.0f;
        }

        // One sample by the rule: fade, value once per period, phase step and crossings.
        fade = std::min(fade + fadeStep, 1.0f);
        if (countdown <= 0)
        {
            countdown = eventPeriod;
            if (normal)
                writer.push(i, 0, waveValue(waveform, phase, random) * fade);
        }
        --countdown;
        phase += step;
        if ((armed && phase >= 0.5f) || phase >= 1.0f)
            onState([&] { crossings(output, i, list, s); });
        ++i;

        // Then the samples up to the next value or input event.
        int run = std::min(blockLength - i, std::max(countdown, 0));
        if (next < eventCount)
            run = std::min(run, inputEvents[next].offset() - i);
        if (run == 1)
        {
            // The usual run between values two samples apart: what `advance` does for one
            // sample (one step and one comparison instead of the crossing search).
            fade = std::min(fade + fadeStep, 1.0f);
            --countdown;
            if (!(step <= 0.0f))
            {
                const float threshold = armed && phase < 0.5f ? 0.5f : 1.0f;
                phase += step;
                if (phase >= threshold)
                    onState([&] { crossings(output, i, list, s); });
            }
            ++i;
        }
        else if (run > 0)
        {
            onState([&] { advance(output, i, run, step, list, s); });
            i += run;
        }
    }
    onState([] {});
    state = s;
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
