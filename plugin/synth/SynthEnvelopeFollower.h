#pragma once

#include "runtime/CommonResult.h"
#include "synth/SynthFilter.h"
#include "synth/SynthModDest.h"
#include "synth/SynthModSource.h"

#include <cstdint>

namespace Tessera
{

/** Listens to an audio channel without changing it and sends, once per event period, how far
    the signal's envelope (attack, hold, release) rises above its long-term average, times the
    amount and limited to -1..1. */
class SynthEnvelopeFollower : public SynthFilter, public SynthModSource, public SynthModDest
{
public:
    static constexpr std::uint32_t typeCode = fourCC("SENF");
    enum Input
    {
        inputAveraging = 0,
        inputAttack = 1,
        inputSustain = 2,
        inputRelease = 3,
        inputAmount = 4,
        inputEnable = 5,
    };

    SynthEnvelopeFollower();

    void blockStart(int frames) override;
    SynthEventList* getEvents(int output) override;

    /** Applies one input value at once, as an event on that input would. */
    void applyInput(int input, float value);

    double getEnvelope() const { return envelope_; }
    double getAverage() const { return average_; }
    int getHoldLength() const { return holdLength_; }
    int getEventPeriod() const { return eventPeriod_; }
    bool isEnabled() const { return enabled_; }

protected:
    void processAudio(int frames, float sampleRate) override;
    CommonResult onOutputsRequested(int blockSize, float sampleRate) override;

private:
    double coefficient(float milliseconds) const;
    void runSegment(const float* samples, int begin, int end, SynthEventList& out);

    float averageTime_ = 10000.0f;
    float attackTime_ = 10.0f;
    float releaseTime_ = 100.0f;
    float holdTime_ = 10.0f;
    int holdLength_ = 0;
    double averageCoefficient_ = 0.0;
    double attackCoefficient_ = 0.0;
    double releaseCoefficient_ = 0.0;
    float amount_ = 1.0f;
    bool enabled_ = true;
    double average_ = 0.0001;
    double envelope_ = 0.0;
    double holdValue_ = 0.0;
    int holdCounter_ = 0;
    int eventPeriod_ = 1;
    int threshold_ = 0;
};

} // namespace Tessera
