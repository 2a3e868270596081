/*
 * Filters a block through a high-pass stage, a resonant second-order main stage and, depending on
 * the slope, one more first- or second-order stage. Control and audio advance separately:
 * controlBlock walks the events with controlAt_ and plans coefficient changes at sample positions,
 * then runPlanned computes those coefficients together and filters from audioAt_, switching at the
 * planned positions. A control that alters the stages or the inputs of that computation makes the
 * audio catch up first. Warps are angles whose tangent gives the stage coefficients. Two filters
 * with the same layout and nothing planned can share one loop through processPair.
 */
#include "synth/SynthResFilter.h"

#include "synth/detail/BatchMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tessera
{
namespace
{

constexpr double twoPi = 2.0 * std::numbers::pi;

/** 2 pi * min(11025 / fs, 0.2475) * 0.001: input value v means warp 990^v times this. */
float frequencyBase(float sampleRate)
{
    // At 44100 Hz the quotient is 0.25, so the cap of 0.2475 applies; it stops applying above
    // about 44545 Hz. A zero, negative or NaN rate takes the cap instead of dividing.
    const double ratio = sampleRate > 0.0f ? std::min(11025.0 / sampleRate, 0.2475) : 0.2475;
    return float(twoPi * ratio * 0.001);
}

// At 44100 Hz, value 0 gives about 0.00156 and value 1 about 1.54, just under pi / 2. Nothing is
// limited here; targetFor caps the low-pass side.
float warpFor(float value, float base)
{
    return float(std::pow(990.0, double(value)) * base);
}

/** Takes one planned change into the stages that run at `slope`: the extra stage for
    slope 1, the main stage, the second main stage for slope 2. */
void takeChange(int slope, const detail::FirstOrderCoefficients& extra,
                const detail::SecondOrderCoefficients& main, detail::FirstOrderStage& e,
                detail::SecondOrderStage& m, detail::SecondOrderStage& s)
{
    if (slope == 1)
        e.take(extra);
    m.take(main, false);
    // The second stage takes the same coefficients as the main one, so slope 2 is two equal
    // second-order sections in series.
    if (slope == 2)
        s.take(main, false);
}

} // namespace

SynthResFilter::SynthResFilter() : SynthResFilter(Kind::resonant) {}

SynthResFilter::SynthResFilter(Kind kind) : kind_(kind)
{
    setName("ResFilter synth module");
    struct Port
    {
        const char* name;
        Control control;
        bool multiModeOnly;
    };
    static constexpr Port ports[] = {
        {"HP Frequency", hpFrequency, false},
        {"LP Frequency", lpFrequency, false},
        {"Resonance", resonance, false},
        {"LP Slope", lpSlope, false},
        {"Resonance filter type", filterType, true},
        {"Env Amount", envAmount, false},
        {"LP Freq mod by env", envModulation, false},
        {"LP Freq mod by key", keyModulation, false},
        {"LP Freq mod by MIDI ctrl", midiModulation, false},
        {"Key Follow Amount", keyFollowAmount, false},
        {"Invert envelope", invertEnvelope, false},
        {"Bypass", bypass, false},
    };
    int index = 0;
    for (const Port& port : ports)
    {
        // The index counts declared inputs, not table rows. Skipping the type port moves the later
        // ones down by one: "Env Amount" is input 5 on the multimode filter and 4 on the others.
        // Events must therefore be translated through controls_.
        if (port.multiModeOnly && kind_ != Kind::multiMode)
            continue;
        declareInput(index, portUnipolar, 1, port.name);
        controls_[index++] = port.control;
    }

    const bool multiMode = kind_ == Kind::multiMode;
    // Both limits, about 1.414 and 1.555, lie below pi / 2, so the tangent of a limited warp stays
    // finite and positive.
    warpLimit_ = float(twoPi * (multiMode ? 0.225 : 0.2475));
    base_ = frequencyBase(44100.0f);
    // Construction-time coefficients use k = tan(2 pi f / 44100) for the initial high-pass
    // (20 Hz; 0 for the multimode filter, which makes that stage transparent) and low-pass
    // (20000 Hz; 0) frequencies. The low-pass warp is held at the target limit: unlimited,
    // 2 pi * 20000 / 44100 lies beyond pi / 2 and would give an unstable main stage.
    hpWarp_ = float(twoPi * (multiMode ? 0.0 : 20.0) / 44100.0);
    highPass_.set(std::tan(double(hpWarp_)), true, true);
    lpWarp_ = std::min(float(twoPi * (multiMode ? 0.0 : 20000.0) / 44100.0), warpLimit_);
    targetWarp_ = lpWarp_;
    gain_ = detail::gainCompensation(q_);
    main_.set(std::tan(double(lpWarp_)), q_, gain_, false, true);
}

// The new base is used when the next frequency value arrives; warps already worked out are not
// rescaled here.
void SynthResFilter::setSampleRate(float rate)
{
    SynthModule::setSampleRate(rate);
    base_ = frequencyBase(rate);
}

// Expects controlAt_ to stand at the event's position already. Cases that break end in
// recomputeTarget, even resonance, slope and filter type, which leave the target itself alone: the
// main or extra stage needs coefficients for the new setting, and planning again is how it gets
// them. Cases that return need no new low-pass plan.
void SynthResFilter::applyControl(Control control, float v)
{
    // These change the stages themselves (the high-pass stage, which stages run, bypass) or
    // what the planned coefficients are computed with, so the audio catches up with the
    // control position first.
    if (control == hpFrequency || control == lpSlope || control == bypass || control == resonance ||
        control == filterType)
        runPlanned(controlAt_);

    switch (control)
    {
    case hpFrequency:
        // Exactly 0 takes the stage out of the chain; a tiny positive value still runs it, at a
        // warp close to base_.
        hpOff_ = v == 0.0f;
        if (!hpOff_)
        {
            hpWarp_ = warpFor(v, base_);
            highPass_.set(std::tan(double(hpWarp_)), true, false);
        }
        return;
    case lpFrequency:
        lpWarp_ = warpFor(v, base_);
        break;
    case envModulation:
        // Sources may repeat a value, and planning the same target again would cost a coefficient
        // change for nothing.
        if (v == envTerm_)
            return;
        envTerm_ = v;
        break;
    case keyModulation:
        // Centred on 0.5 and counted in octaves: 0.6 gives +1, which doubles the cutoff at a key
        // follow of 1.
        keyTerm_ = (v - 0.5f) * 10.0f;
        break;
    case midiModulation:
        midiTerm_ = std::clamp(v, 0.0f, 1.0f);
        break;
    case resonance:
    {
        const float r = std::clamp(v, 0.0f, 1.0f);
        // Squaring r gives the low end finer control: q_ is 0.707 at 0, about 2.18 at 0.5 and
        // about 64 at 1. The gain depends on q_, so the two change together.
        q_ = float(0.707 * std::pow(90.5233383178711, double(r) * r));
        gain_ = detail::gainCompensation(q_);
        break;
    }
    // Slope 0 holds below 0.25, slope 1 from 0.25 and slope 2 from 0.75. NaN is tested apart
    // because clamp would pass it through and converting it to int is undefined.
    case lpSlope:
        // Values far outside 0..1 (or NaN) still select one of the three slopes.
        slope_ = std::isnan(v) ? 0 : int(std::clamp(2.0f * v + 0.5f, 0.0f, 2.0f));
        break;
    case filterType:
        if (kind_ != Kind::multiMode)
            return;
        highPassMode_ = v >= 0.5f;
        break;
    case envAmount:
        envAmount_ = std::clamp(v, 0.0f, 1.0f);
        break;
    case keyFollowAmount:
        keyFollow_ = v;
        break;
    case invertEnvelope:
        invertEnvelope_ = v >= 0.5f;
        break;
    case bypass:
        // Stages are reset on entering bypass, not on leaving it, and further positive values do
        // nothing. Audio resumes later without the tail of the old signal.
        if (v <= 0.0f)
            bypass_ = false;
        else if (!bypass_)
        {
            bypass_ = true;
            resetAllStages();
        }
        return;
    default:
        return;
    }
    recomputeTarget();
}

// The result is in octaves. An envelope of 0.5 with amount 0.5 and the other terms 0 gives 0.25 *
// 8 = 2, four times the low-pass warp. Inversion acts before the amount, so an inverted envelope
// at rest opens the filter fully by that amount.
inline float SynthResFilter::exponentFor(float envelopeTerm) const
{
    const float e = invertEnvelope_ ? 1.0f - envelopeTerm : envelopeTerm;
    return (e * envAmount_ + midiTerm_) * 8.0f + keyFollow_ * keyTerm_;
}

inline float SynthResFilter::targetFor(double power) const
{
    return std::min(float(power * lpWarp_), warpLimit_);
}

// The single-value counterpart of takeModulation. Both go through exponentFor, powersOfTwo and
// targetFor, so a change to the formula belongs in those helpers.
void SynthResFilter::recomputeTarget()
{
    const float exponent = exponentFor(envTerm_);
    double power = 0.0;
    detail::powersOfTwo(&exponent, &power, 1);
    targetWarp_ = targetFor(power);
    onTargetChanged();
}

void SynthResFilter::onTargetChanged()
{
    planStages(targetWarp_, controlAt_);
}

// Here a new target applies at once through onTargetChanged, so there is nothing to step through
// between events.
void SynthResFilter::glideThrough(int, int) {}

// Uses q_, gain_, slope_ and highPassMode_ as they are now for the whole plan, which is why
// applyControl runs the plan before changing one of them.
void SynthResFilter::computePlanned()
{
    const int n = plan_.count;
    double k[planCapacity];
    detail::tangents(plan_.warp, k, n);
    for (int i = 0; i < n; ++i)
        plan_.main[i] = detail::SecondOrderCoefficients::compute(k[i], q_, gain_, highPassMode_);
    // Filled for slope 1 alone; takeChange reads the extra coefficients in that case and no other.
    if (slope_ == 1)
        for (int i = 0; i < n; ++i)
            plan_.extra[i] = detail::FirstOrderCoefficients::compute(k[i], highPassMode_);
}

// Sets the extra and second stages too, whether or not the current slope runs them, so none keeps
// old state.
void SynthResFilter::resetAllStages()
{
    highPass_.set(std::tan(double(hpWarp_)), true, true);
    const double k = std::tan(double(effectiveWarp()));
    extra_.set(k, highPassMode_, true);
    const auto c = detail::SecondOrderCoefficients::compute(k, q_, gain_, highPassMode_);
    main_.take(c, true);
    second_.take(c, true);
}

void SynthResFilter::processAudio(int frames, float)
{
    controlBlock(frames);
    finishBlock(frames);
}

// Needs controlBlock to have run for the same block. Kept apart from it so that processPair can
// look at both plans before choosing how to run the audio.
void SynthResFilter::finishBlock(int frames)
{
    runPlanned(frames);
    flushStates();
}

void SynthResFilter::processPair(SynthResFilter& a, float* aSamples, SynthResFilter& b,
                                 float* bSamples, int frames)
{
    // Also guards the read of the last sample, frames - 1, in runPairWith.
    if (frames <= 0)
        return;
    a.takeBuffer(aSamples);
    b.takeBuffer(bSamples);
    a.controlBlock(frames);
    b.controlBlock(frames);
    // Read after both control passes, since events in this block may switch the high-pass stage.
    const HighPass mode = a.highPassMode();
    // The shared loop has no place to switch coefficients and starts at sample 0, so neither
    // filter may have changes planned or audio already run. A high-pass frequency event at offset
    // 0 still qualifies: runPlanned(0) empties the plan and leaves audioAt_ at 0.
    const bool together = !a.bypass_ && !b.bypass_ && a.plan_.count == 0 &&
                          b.plan_.count == 0 && a.audioAt_ == 0 && b.audioAt_ == 0 &&
                          a.slope_ == b.slope_ && mode == b.highPassMode();
    if (!together)
    {
        a.finishBlock(frames);
        b.finishBlock(frames);
        return;
    }
    switch (mode)
    {
    case HighPass::off:
        runPairSlope<HighPass::off>(a, b, frames);
        break;
    case HighPass::transparent:
        runPairSlope<HighPass::transparent>(a, b, frames);
        break;
    default:
        runPairSlope<HighPass::on>(a, b, frames);
        break;
    }
    for (SynthResFilter* f : {&a, &b})
    {
        f->audioAt_ = frames;
        f->flushStates();
    }
}

// Turns the run-time slope into a template argument so the sample loop holds no branches on it.
// Reading it from `a` is enough, as processPair has checked that both match.
template <SynthResFilter::HighPass Stage>
void SynthResFilter::runPairSlope(SynthResFilter& a, SynthResFilter& b, int frames)
{
    switch (a.slope_)
    {
    case 1:
        runPairWith<Stage, 1>(a, b, frames);
        break;
    case 2:
        runPairWith<Stage, 2>(a, b, frames);
        break;
    default:
        runPairWith<Stage, 0>(a, b, frames);
        break;
    }
}

template <SynthResFilter::HighPass Stage, int Slope>
void SynthResFilter::runPairWith(SynthResFilter& a, SynthResFilter& b, int frames)
{
    // Each filter's stages in locals, as in runPlannedWith; the two chains of one sample are
    // independent, so the processor works on both at once.
    struct Stages
    {
        detail::FirstOrderStage hp;
        detail::SecondOrderStage m;
        detail::FirstOrderStage e;
        detail::SecondOrderStage s;

        float run(double x)
        {
            if constexpr (Stage == HighPass::on)
                x = hp.run(x);
            x = m.run(x);
            if constexpr (Slope == 1)
                x = e.run(x);
            else if constexpr (Slope == 2)
                x = s.run(x);
            return float(x);
        }
    };
    Stages sa{a.highPass_, a.main_, a.extra_, a.second_};
    Stages sb{b.highPass_, b.main_, b.extra_, b.second_};
    float* const pa = a.block_;
    float* const pb = b.block_;
    // The stage is skipped, so its states are set to what running it would leave. This must
    // precede the loop, which overwrites the input in place. Equal states also keep the stage
    // transparent for the next block.
    if constexpr (Stage == HighPass::transparent)
    {
        sa.hp.x1 = sa.hp.y1 = pa[frames - 1];
        sb.hp.x1 = sb.hp.y1 = pb[frames - 1];
    }
    for (int i = 0; i < frames; ++i)
    {
        pa[i] = sa.run(pa[i]);
        pb[i] = sb.run(pb[i]);
    }
    for (auto [f, st] : {std::pair{&a, &sa}, std::pair{&b, &sb}})
    {
        if constexpr (Stage != HighPass::off)
            f->highPass_ = st->hp;
        f->main_ = st->m;
        if constexpr (Slope == 1)
            f->extra_ = st->e;
        else if constexpr (Slope == 2)
            f->second_ = st->s;
    }
}

void SynthResFilter::controlBlock(int frames)
{
    block_ = inputBuffer(0);
    audioAt_ = controlAt_ = 0;
    // Usually only the modulation input has events; they are read where they lie.
    const InputEvents in = pullInputs();
    // A non-negative in.input names the one input that all the events belong to; otherwise each
    // event carries its own.
    if (in.input >= 0 && in.input < getInputCount() && controls_[in.input] == envModulation)
        takeModulation(in.events, in.count, frames);
    else
        for (int i = 0; i < in.count; ++i)
        {
            const SynthEvent& event = in.events[i];
            // Time moves before the value is applied, so samples ahead of the event keep the old
            // setting. An offset past the block is applied at its end.
            advanceControl(std::min(event.offset(), frames));
            const int input = in.input >= 0 ? in.input : event.input();
            if (input < getInputCount())
                applyControl(controls_[input], event.value);
        }
    advanceControl(frames);
}

void SynthResFilter::advanceControl(int to)
{
    // The position does not go back: several events at one offset, or one that comes late, apply
    // where control already stands.
    if (to > controlAt_)
    {
        glideThrough(controlAt_, to);
        controlAt_ = to;
    }
}

void SynthResFilter::takeModulation(const SynthEvent* events, int count, int frames)
{
    // Nothing else changes the target meanwhile, so the powers of two of a stretch of events
    // are worked out together ahead of the glide that waits on them.
    constexpr int stretch = 64;
    float exponents[stretch];
    double powers[stretch];
    // 150 events are taken as 64, 64 and 22, which keeps the arrays at a fixed size on the stack.
    for (int start = 0; start < count; start += stretch)
    {
        const int n = std::min(stretch, count - start);
        for (int i = 0; i < n; ++i)
            exponents[i] = exponentFor(events[start + i].value);
        detail::powersOfTwo(exponents, powers, n);
        for (int i = 0; i < n; ++i)
        {
            const SynthEvent& event = events[start + i];
            // The glide up to this event must still see the old target, so it runs before envTerm_
            // and targetWarp_ change. A repeated value moves time on as well but plans nothing.
            advanceControl(std::min(event.offset(), frames));
            if (event.value == envTerm_)
                continue;
            envTerm_ = event.value;
            targetWarp_ = targetFor(powers[i]);
            onTargetChanged();
        }
    }
}

SynthResFilter::HighPass SynthResFilter::highPassMode() const
{
    // At k = 0 (the multimode filter's high-pass until a frequency arrives) the stage computes
    // y = (x - x1) + y1: its input again while its two states are equal.
    if (hpOff_)
        return HighPass::off;
    // The states must match exactly: with these coefficients a difference between y1 and x1 would
    // stay on the signal as a constant offset, so the stage then has to run.
    const bool transparent = highPass_.a1 == 1.0 && highPass_.b0 == 1.0 &&
                             highPass_.b1 == -1.0 && highPass_.x1 == highPass_.y1;
    return transparent ? HighPass::transparent : HighPass::on;
}

void SynthResFilter::runPlanned(int to)
{
    computePlanned();
    // Bypassed samples are left as they are, but the planned coefficients are still taken so that
    // the stages are up to date when bypass ends.
    if (bypass_)
        takePlanned();
    else
        switch (highPassMode())
        {
        case HighPass::off:
            runPlannedSlope<HighPass::off>(to);
            break;
        case HighPass::transparent:
            runPlannedSlope<HighPass::transparent>(to);
            break;
        default:
            runPlannedSlope<HighPass::on>(to);
            break;
        }
    // Emptied so that no change is taken twice. audioAt_ moves on even in bypass; otherwise
    // samples already passed through would be filtered once bypass ends in mid-block.
    plan_.count = 0;
    audioAt_ = std::max(audioAt_, to);
}

template <SynthResFilter::HighPass Stage> void SynthResFilter::runPlannedSlope(int to)
{
    switch (slope_)
    {
    case 1:
        runPlannedWith<Stage, 1>(to);
        break;
    case 2:
        runPlannedWith<Stage, 2>(to);
        break;
    default:
        runPlannedWith<Stage, 0>(to);
        break;
    }
}

void SynthResFilter::takePlanned()
{
    for (int c = 0; c < plan_.count; ++c)
        takeChange(slope_, plan_.extra[c], plan_.main[c], extra_, main_, second_);
}

template <SynthResFilter::HighPass Stage, int Slope> void SynthResFilter::runPlannedWith(int to)
{
    constexpr bool HighPassOn = Stage == HighPass::on;
    // The stages live in locals (registers) through the whole stretch and are written back
    // at its end.
    detail::FirstOrderStage hp = highPass_;
    detail::SecondOrderStage m = main_;
    detail::FirstOrderStage e = extra_;
    detail::SecondOrderStage s = second_;
    const auto run = [&](double x)
    {
        if constexpr (HighPassOn)
            x = hp.run(x);
        x = m.run(x);
        if constexpr (Slope == 1)
            x = e.run(x);
        else if constexpr (Slope == 2)
            x = s.run(x);
        return float(x);
    };
    float* const samples = block_;
    int i = audioAt_;
    // The transparent stage's states both follow the last input, as running it leaves them.
    if constexpr (Stage == HighPass::transparent)
        if (to > i)
            hp.x1 = hp.y1 = samples[to - 1];
    // With audio at 0, changes at 10 and 30 and `to` at 64, samples 0 to 9 use the old
    // coefficients, 10 to 29 the first change and 30 to 63 the second. Positions must not decrease
    // or lie beyond `to`.
    for (int c = 0; c < plan_.count; ++c)
    {
        for (; i < plan_.at[c]; ++i)
            samples[i] = run(samples[i]);
        takeChange(Slope, plan_.extra[c], plan_.main[c], e, m, s);
    }
    for (; i < to; ++i)
        samples[i] = run(samples[i]);
    // Just the stages this instance may have altered are written back.
    if constexpr (Stage != HighPass::off)
        highPass_ = hp;
    main_ = m;
    if constexpr (Slope == 1)
        extra_ = e;
    else if constexpr (Slope == 2)
        second_ = s;
}

// Done once a block, outside the sample loops. The y values feed back into their own stage and can
// linger at tiny sizes after the input stops.
void SynthResFilter::flushStates()
{
    detail::flushTiny(highPass_.y1);
    detail::flushTiny(main_.y1);
    detail::flushTiny(main_.y2);
    detail::flushTiny(extra_.y1);
    detail::flushTiny(second_.y1);
    detail::flushTiny(second_.y2);
}

} // namespace Tessera
