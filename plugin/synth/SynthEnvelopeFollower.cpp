/*
 * Tracks the level of input buffer 0 with two one-pole smoothers, a fast envelope with a hold
 * stage and a slow average, and writes their scaled difference to output 0. processAudio cuts the
 * block at its input events, applies each setting at its offset and lets runSegment work through
 * the samples between them. The smoother state stays in members from block to block, while the
 * event threshold restarts with each block. getEvents only hands out what processAudio has filled,
 * so it belongs after the audio of the same block.
 */
#include "synth/SynthEnvelopeFollower.h"

#include <algorithm>
#include <cmath>

namespace Tessera
{
namespace
{
constexpr double levelFloor = 0.0001;
}

SynthEnvelopeFollower::SynthEnvelopeFollower()
{
    setName("Envelop Follower sending envelop as control data");
    wantsBlockStart_ = 1;
    declareInput(inputAveraging, portUnipolar, 1, "Averaging");
    declareInput(inputAttack, portUnipolar, 1, "Attack");
    declareInput(inputSustain, portUnipolar, 1, "Sustain");
    declareInput(inputRelease, portUnipolar, 1, "Release");
    declareInput(inputAmount, portUnipolar, 1, "Envelope Amount");
    declareInput(inputEnable, portUnipolar, 1, "Enable/Disable");
    declareOutput(0, portBipolar, 1, "Envelop");
}

// Weight of the newest sample in a one-pole smoother with this time constant: 1 ms at 44100 Hz
// gives 1 - exp(-1/44.1), about 0.0224. The time must be above zero, which the ranges in
// applyInput ensure.
double SynthEnvelopeFollower::coefficient(float milliseconds) const
{
    return 1.0 - std::exp(-1000.0 / (double(sampleRate_) * milliseconds));
}

void SynthEnvelopeFollower::applyInput(int input, float value)
{
    const float v = std::clamp(value, 0.0f, 1.0f);
    switch (input)
    {
    case inputAveraging:
        averageTime_ = 9900.0f * v + 100.0f;
        averageCoefficient_ = coefficient(averageTime_);
        break;
    case inputAttack:
        attackTime_ = 99.0f * v + 1.0f;
        attackCoefficient_ = coefficient(attackTime_);
        break;
    case inputSustain:
        holdTime_ = 490.0f * v + 10.0f;
        holdLength_ = int(double(sampleRate_) * 0.001 * holdTime_);
        break;
    case inputRelease:
        releaseTime_ = 490.0f * v + 10.0f;
        releaseCoefficient_ = coefficient(releaseTime_);
        break;
    case inputAmount:
        amount_ = 10.0f * v;
        break;
    case inputEnable:
        // Tests the raw value, not the clamped one: only exactly 1 enables, so 0.999 switches the
        // output off.
        enabled_ = value == 1.0f;
        break;
    default:
        break;
    }
}

void SynthEnvelopeFollower::blockStart(int)
{
    if (SynthEventList* out = outputList(0))
        out->clear();
}

SynthEventList* SynthEnvelopeFollower::getEvents(int output)
{
    SynthEventList* out = output == 0 ? outputList(0) : nullptr;
    return out && out->count > 0 ? out : nullptr;
}

void SynthEnvelopeFollower::processAudio(int frames, float)
{
    const float* samples = inputBuffer(0);
    SynthEventList* out = outputList(0);
    if (!out)
        return;
    out->clear();
    const SynthEventList* events = mergeInputs();
    threshold_ = eventPeriod_;
    int position = 0;
    if (events)
    {
        for (const SynthEvent& event : *events)
        {
            // An offset beyond the block is pulled back to its end, so such an event takes effect
            // only after the last sample.
            const int offset = std::min(event.offset(), frames);
            if (offset > position)
            {
                runSegment(samples, position, offset, *out);
                position = offset;
            }
            applyInput(event.input(), event.value);
        }
    }
    if (frames > position)
        runSegment(samples, position, frames, *out);

    // The setting at the block's end decides: switching off partway also discards the values
    // already written, and a single zero takes their place.
    if (!enabled_)
    {
        out->clear();
        out->push(0, 0, 0.0f);
    }
    if (std::fabs(envelope_) < 1e-12)
        envelope_ = 0.0;
    if (std::fabs(holdValue_) < 1e-12)
        holdValue_ = 0.0;
}

void SynthEnvelopeFollower::runSegment(const float* samples, int begin, int end,
                                       SynthEventList& out)
{
    // The state and settings live in locals for the loop: the list's words may alias them.
    int threshold = threshold_;
    double average = average_;
    double envelope = envelope_;
    double holdValue = holdValue_;
    int holdCounter = holdCounter_;
    const int holdLength = holdLength_;
    const int eventPeriod = eventPeriod_;
    const bool enabled = enabled_;
    const double amount = amount_;
    const double averageCoefficient = averageCoefficient_;
    const double attackCoefficient = attackCoefficient_;
    const double releaseCoefficient = releaseCoefficient_;
    SynthEventList::Appender writer(out);
    for (int i = begin; i < end; ++i)
    {
        const double a = std::max(double(std::fabs(samples[i])), levelFloor);
        average =
            std::max(a * averageCoefficient + (1.0 - averageCoefficient) * average, levelFloor);
        if (a > envelope)
        {
            holdCounter = 0;
            envelope = a * attackCoefficient + (1.0 - attackCoefficient) * envelope;
            holdValue = envelope;
        }
        else if (holdCounter > holdLength)
        {
            envelope = a * releaseCoefficient + (1.0 - releaseCoefficient) * envelope;
        }
        else
        {
            // The counter runs from 0 to holdLength inclusive, so a length of 441 holds 442
            // samples before the release starts. Only a new attack resets it.
            envelope = holdValue;
            ++holdCounter;
        }
        if (i >= threshold)
        {
            if (enabled)
                writer.push(i, 0, float(std::clamp((envelope - average) * amount, -1.0, 1.0)));
            // Advances even while disabled, so enabling partway keeps the spacing.
            threshold += eventPeriod;
        }
    }
    writer.finish();
    average_ = average;
    envelope_ = envelope;
    holdValue_ = holdValue;
    holdCounter_ = holdCounter;
    // The running threshold carries on into the next segment, so the events stay one period
    // apart across input events and never outnumber the granted capacity.
    threshold_ = threshold;
}

CommonResult SynthEnvelopeFollower::onOutputsRequested(int blockSize, float sampleRate)
{
    const int capacity = outputRequest(0);
    grantOutput(0, capacity);
    // The + 1 keeps the events within the capacity: 512 frames and 100 slots give a period of 6,
    // hence events at 6, 12 and so on to 510, 85 in all. Without capacity the period exceeds the
    // block and no event falls due.
    eventPeriod_ = capacity > 0 ? blockSize / capacity + 1 : blockSize + 1;
    return requestAllInputs(capacity, blockSize, sampleRate);
}

} // namespace Tessera
