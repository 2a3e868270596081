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

    /** Applies one control value at once, as an event on the control's input would. */
    void applyControl(Control control, float value);

    float getQ() const { return q_; }
    int getSlope() const { return slope_; }
    bool isHighPassOn() const { return !hpOff_; }
    bool isBypassed() const { return bypass_; }
    /** The warp value pi * f / fs the cutoff aims at. */
    float targetWarp() const { return targetWarp_; }

protected:
    enum class Kind
    {
        resonant,
        multiMode
    };
    explicit SynthResFilter(Kind kind);

    void processAudio(int frames, float sampleRate) override;

    /** Runs `frames` samples through the stages; the multimode filter glides here. */
    virtual void runSegment(float* samples, int frames);
    /** Called after the target warp changed. */
    virtual void onTargetChanged();
    /** The warp the stage coefficients are computed for. */
    virtual float effectiveWarp() const { return targetWarp_; }

    /** Recomputes the cutoff-dependent stages for warp `theta`. */
    void computeStages(float theta, bool reset);
    /** Runs the stages with fixed coefficients, states held in registers. */
    void runStages(float* samples, int frames);

    /** A cutoff gliding towards its target (the multimode filter's). */
    struct Glide
    {
        float& current;
        float target;
        float step;
    };
    /** Runs the stages while `glide` moves: before each sample in which the warp still
        differs from the target it steps on and the stages are recomputed for it (without
        reset), as `computeStages` does; then the rest with fixed coefficients. */
    void glideStages(float* samples, int frames, Glide& glide);

    bool highPassMode_ = false;
    float targetWarp_ = 0.0f;

private:
    void runStagesFor(float* samples, int frames, Glide* glide);
    template <bool HighPassOn, int Slope>
    void runStagesWith(float* samples, int frames, Glide* glide);
    void recomputeTarget();
    void resetAllStages();
    void flushStates();

    const Kind kind_;
    Control controls_[SynthModDest::maxInputs] = {};
    float warpLimit_ = 0.0f;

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
