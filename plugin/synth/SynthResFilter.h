#pragma once

#include "runtime/CommonResult.h"
#include "synth/SynthFilter.h"
#include "synth/SynthModDest.h"
#include "synth/detail/FilterStages.h"

#include <cstdint>

namespace Tessera
{

/** Resonant low-pass audio module: a first-order high-pass stage, a second-order main stage
    and, by slope, a further first-order stage (18 dB per octave) or second-order stage
    (24 dB per octave), all bilinear designs computed in double precision. Settings arrive as
    control events on its inputs and apply at their sample offsets. `SynthMultiModeFilter`
    adds a high-pass mode and a gliding cutoff. */
class SynthResFilter : public SynthFilter, public SynthModDest
{
public:
    static constexpr std::uint32_t typeCode = fourCC("SRFL");

    /** The controls; each filter kind maps its input indices onto them. */
    enum Control
    {
        hpFrequency,
        lpFrequency,
        resonance,
        lpSlope,
        filterType,
        envAmount,
        envModulation,
        keyModulation,
        midiModulation,
        keyFollowAmount,
        invertEnvelope,
        bypass,
        controlCount
    };

    SynthResFilter();

    void setSampleRate(float rate) override;
    float updateIntervalMs() const override { return 1.0f; }

    /** Processes a block of each of two filters in place, as `processInPlace` on each would,
        with the same results. While neither changes its stages within the block and both run
        the same stages, their samples go through one loop: the two feedback paths then
        overlap instead of waiting on each other. Audio thread. */
    static void processPair(SynthResFilter& a, float* aSamples, SynthResFilter& b,
                            float* bSamples, int frames);

    float getQ() const { return q_; }
    int getSlope() const { return slope_; }
    bool isHighPassOn() const { return !hpOff_; }
    bool isBypassed() const { return bypass_; }
    /** The high-pass stage's coefficients and states as the last block left them. */
    const detail::FirstOrderStage& highPassStage() const { return highPass_; }
    /** The warp value pi * f / fs the cutoff aims at. */
    float targetWarp() const { return targetWarp_; }

protected:
    enum class Kind
    {
        resonant,
        multiMode
    };
    explicit SynthResFilter(Kind kind);

    /** Works through the block in two passes that alternate: the control pass applies the
        events and works out every coefficient change (with its sample offset) into a plan,
        and the audio pass runs the samples through the stages, taking each planned change
        just before its sample. The coefficient work thus never waits on the audio and the
        stages stay in registers from one change to the next. */
    void processAudio(int frames, float sampleRate) override;

    /** Moves the control state on through samples [from, to) of the block; the multimode
        filter glides here, planning a change at every step. */
    virtual void glideThrough(int from, int to);
    /** Called after the target warp changed, at the control position. */
    virtual void onTargetChanged();
    /** The warp the stage coefficients are computed for. */
    virtual float effectiveWarp() const { return targetWarp_; }

    /** Plans the cutoff-dependent stages for warp `theta`, taken (without reset) just before
        sample `at`. */
    void planStages(float theta, int at)
    {
        if (plan_.count == planCapacity)
            runPlanned(at);
        plan_.at[plan_.count] = at;
        plan_.warp[plan_.count] = theta;
        ++plan_.count;
    }
    /** Where the control pass stands in the current block. */
    int controlPosition() const { return controlAt_; }

    bool highPassMode_ = false;
    float targetWarp_ = 0.0f;

private:
    /** Changes planned before the audio pass catches up; a glide that plans more runs the
        audio up to it first. */
    static constexpr int planCapacity = 64;

    /** The planned changes: where each is taken and its warp. Their coefficients are worked
        out together when the audio pass starts; Q, gain compensation, mode and slope stay
        fixed while a plan is open (events that change them close it first). */
    struct Plan
    {
        int at[planCapacity];
        float warp[planCapacity];
        detail::SecondOrderCoefficients main[planCapacity];
        detail::FirstOrderCoefficients extra[planCapacity];
        int count = 0;
    };

    void applyControl(Control control, float value);
    void recomputeTarget();
    /** The cutoff exponent (in octaves) for an envelope term, with the other terms as
        they stand. */
    float exponentFor(float envelopeTerm) const;
    /** The target warp for 2^exponent. */
    float targetFor(double power) const;
    /** The control pass over a block: events applied, changes planned, the audio run where
        a change needs it first. */
    void controlBlock(int frames);
    /** The audio pass's remainder up to `frames` and the end-of-block tidying. */
    void finishBlock(int frames);
    /** Moves the control pass on to sample `to`. */
    void advanceControl(int to);
    /** Takes a block's events when they are all on the envelope-modulation input. */
    void takeModulation(const SynthEvent* events, int count, int frames);
    void resetAllStages();
    void flushStates();

    /** The audio pass: runs samples up to `to` and takes the planned changes on the way. */
    void runPlanned(int to);
    /** Works out the coefficients of every planned change. */
    void computePlanned();
    /** How the audio pass treats the high-pass stage: skipped (off), run, or passed through
        while it stands at k = 0 with equal states, where it gives its input back. */
    enum class HighPass
    {
        off,
        on,
        transparent
    };
    template <HighPass Stage, int Slope> void runPlannedWith(int to);
    /** Which way the audio pass treats the high-pass stage now. */
    HighPass highPassMode() const;
    /** Both filters' whole blocks through one loop (no planned changes, same stages). */
    template <HighPass Stage, int Slope>
    static void runPairWith(SynthResFilter& a, SynthResFilter& b, int frames);
    template <HighPass Stage>
    static void runPairSlope(SynthResFilter& a, SynthResFilter& b, int frames);
    template <HighPass Stage> void runPlannedSlope(int to);
    /** Takes the planned changes without running samples (while bypassed). */
    void takePlanned();

    const Kind kind_;
    Control controls_[SynthModDest::maxInputs] = {};
    float warpLimit_ = 0.0f;

    Plan plan_;
    float* block_ = nullptr;
    /** The audio pass has run up to here; the control pass has reached `controlAt_`. */
    int audioAt_ = 0;
    int controlAt_ = 0;

    detail::FirstOrderStage highPass_;
    detail::SecondOrderStage main_;
    detail::FirstOrderStage extra_;
    detail::SecondOrderStage second_;
    bool hpOff_ = false;

    float base_ = 0.0f;
    float hpWarp_ = 0.0f;
    float lpWarp_ = 0.0f;
    float envTerm_ = 0.0f;
    float keyTerm_ = 0.0f;
    float midiTerm_ = 0.0f;
    float envAmount_ = 0.0f;
    float keyFollow_ = 0.0f;
    float q_ = 0.707f;
    /** The gain compensation for `q_`. */
    double gain_ = 1.0;
    int slope_ = 0;
    bool invertEnvelope_ = false;
    bool bypass_ = false;
};

} // namespace Tessera
