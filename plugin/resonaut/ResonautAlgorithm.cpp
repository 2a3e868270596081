/*
 * Runs a stereo filter effect as a network of synth modules. init creates the modules, connects
 * them and prepares them at a starting rate and block size. parameterChanged then turns program
 * values into the constants that feed the module inputs. processReplacing cuts long calls into
 * blocks, while processAudio copies the input, adds faint noise, feeds the envelope follower and
 * runs main filter, overdrive and damping filter for each channel. A third overdrive and damping
 * pair is fed by the preview command instead. The noise state carries on from one block to the
 * next.
 */
#include "resonaut/ResonautAlgorithm.h"

#include "params/TSFParameterBase.h"
#include "resonaut/ResonautParameterIndex.h"
#include "resonaut/ResonautParameterSource.h"
#include "resonaut/ResonautTempoSource.h"
#include "shell/TSFVstPreset.h"
#include "synth/SynthEnvelopeFollower.h"
#include "synth/SynthFixValue.h"
#include "synth/SynthLFO2.h"
#include "synth/SynthModAdd.h"
#include "synth/SynthModDisplay.h"
#include "synth/SynthModMultiply.h"
#include "synth/SynthModSplit.h"
#include "synth/SynthMultiModeFilter.h"
#include "synth/SynthOverdrive.h"
#include "synth/SynthPortDescriptor.h"
#include "synth/SynthResFilter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <experimental/simd>
#include <limits>

namespace Tessera
{
namespace
{

namespace P = ResonautParameterIndex;

/** Inputs of the main filters (SMMF) and the damping filters (SRFL) used here. */
constexpr int filterFrequency = 1;
constexpr int filterResonance = 2;
constexpr int filterSlope = 3;
constexpr int filterType = 4;
constexpr int filterEnvAmount = 5;
constexpr int filterModulation = 6;

/** The module set-up starts at 44.1 kHz and 512 frames, as the effect does before the host
    gives its own. */
constexpr float initialSampleRate = 44100.0f;
constexpr int initialBlockSize = 512;

/** Channels handled when a block is cut into pieces; the effect has two. */
constexpr int maxChannels = 16;

/** ln(f / 22.05) / ln(990): the filters' frequency scale. */
float frequencyValue(double hertz)
{
    // 22.05 Hz maps to 0 and 990 times that, 21829.5 Hz, to 1; 1000 Hz gives about 0.553.
    return float(std::log(hertz / 22.05) / std::log(990.0));
}

/** Input samples the network can take without its states overflowing: NaN becomes 0 and
    anything beyond 80 dB above full scale is held there. The follower and the filters keep
    state across blocks, so one bad sample would otherwise silence the effect for good. */
constexpr float inputLimit = 10000.0f;

inline float contained(float x)
{
    // NaN is tested separately because std::clamp returns it unchanged, all its comparisons being
    // false.
    return std::isnan(x) ? 0.0f : std::clamp(x, -inputLimit, inputLimit);
}

namespace stdx = std::experimental;
using Float4 = stdx::fixed_size_simd<float, 4>;

/** samples[i] = contained(samples[i]) + noise[i], four at a time where it can. */
inline void containAndAdd(float* samples, const float* noise, int frames)
{
    int i = 0;
    for (; i + 4 <= frames; i += 4)
    {
        Float4 x(samples + i, stdx::element_aligned);
        // NaN lanes are cleared before the limits apply, in the same order as in contained.
        stdx::where(stdx::isnan(x), x) = 0.0f;
        x = stdx::max(stdx::min(x, Float4(inputLimit)), Float4(-inputLimit));
        (x + Float4(noise + i, stdx::element_aligned)).copy_to(samples + i, stdx::element_aligned);
    }
    // Takes what is left after the groups of four: 10 frames are two groups and two single
    // samples.
    for (; i < frames; ++i)
        samples[i] = contained(samples[i]) + noise[i];
}

float clampedPlain(TSFParameterBase& p, double low, double high)
{
    // Bounds the plain value first, so that the scalings in applyParameter do not leave the range
    // of their module input.
    return float(std::clamp(p.getPlain(), low, high));
}

/** One of the effect's programs seen as a parameter source. */
class PresetSource : public ResonautParameterSource
{
public:
    explicit PresetSource(TSFVstPreset& program) : program(program) {}
    TSFParameterBase* parameterAt(int index) override { return program.getParameter(index); }

private:
    // Only a reference, so the source must not outlive the program; parameterChanged makes one on
    // the stack for a single call.
    TSFVstPreset& program;
};

/** `ResonautAlgorithm::nextNoise`, here so that the noise loop can inline it. */
inline float noiseStep(std::uint32_t& state)
{
    // One sample takes two steps of a multiplicative generator and keeps the second as the new
    // state. A state of 0 would stay 0 and give a constant -2 millionths, so it must start
    // nonzero.
    const std::uint32_t u1 = state * ResonautAlgorithm::noiseMultiplier;
    const std::uint32_t u2 = u1 * ResonautAlgorithm::noiseMultiplier;
    state = u2;
    // (u1 + u2) 2^-32 lies in [0, 2): times 2, less 2, gives [-2, 2) millionths. The sum is
    // exact in 64 bits and in a double.
    const double sum = double(std::uint64_t(u1) + u2);
    return float((sum * (2.0 / 4294967296.0) - 2.0) * 1e-6);
}

} // namespace

ResonautAlgorithm::ResonautAlgorithm(TSFAudioEffectX* effect, float sampleRate, int inputs,
                                     int outputs)
    : TSFSynthAlgorithm(effect, sampleRate, inputs, outputs)
{
}

ResonautAlgorithm::~ResonautAlgorithm() = default;

CommonResult ResonautAlgorithm::init()
{
    CommonResult result = TSFSynthAlgorithm::init();
    if (failed(result))
        return result;
    setMetering(true);
    result = build();
    if (failed(result))
        return result;
    result = connect();
    if (failed(result))
        return result;
    // Needs the finished network, so it comes after build and connect; a refusal of the rate or
    // the block size, or an unprepared network, fails the whole set-up.
    if (!setSampleRate(initialSampleRate) || !setBlockSize(initialBlockSize) || !isPrepared())
        return Result::generalFailure;
    resume();
    suspend();
    return Result::ok;
}

CommonResult ResonautAlgorithm::build()
{
    // Gathers the outcome of every createModule call. It is tested once after the last of them, so
    // a member may be null until then and must not be used before the test.
    bool complete = true;
    auto fixed = [&](std::int32_t type, float value, int outputs)
    {
        SynthFixValue* v = createModule<SynthFixValue>();
        if (v)
            v->setUp(type, value, outputs);
        complete = complete && v;
        return v;
    };
    // T is deduced from the member pointer, so each call creates exactly the class that its member
    // points to.
    auto make = [&]<class T>(T*& slot)
    {
        slot = createModule<T>();
        complete = complete && slot;
    };

    make(lfo_);
    lfoAmount_ = fixed(portBipolar, 0.0f, 1);
    lfoRate_ = fixed(portUnipolar, 1.0f / 21.0f, 1);
    lfoShape_ = fixed(portUnipolar, 0.0f, 1);
    make(env_);
    envAmount_ = fixed(portBipolar, 0.0f, 1);
    // The follower's amount is 10 x its input: 0.2 gives 2.0. Input 5 at 1 switches it on.
    envAmountConstant_ = fixed(portUnipolar, 0.2f, 1);
    envEnable_ = fixed(portUnipolar, 1.0f, 1);
    // The follower's starting values agree with the scalings in applyParameter: 0.191919 is (20 -
    // 1) / 99, 0.591837 is (300 - 10) / 490 and 0.494949 is (5000 - 100) / 9900.
    envAttack_ = fixed(portUnipolar, 0.191919f, 1);
    envHold_ = fixed(portUnipolar, 0.0f, 1);
    envDecay_ = fixed(portUnipolar, 0.591837f, 1);
    envAverage_ = fixed(portUnipolar, 0.494949f, 1);
    make(mmf_[0]);
    make(mmf_[1]);
    make(rf_[0]);
    make(rf_[1]);
    make(rf_[2]);
    // Two outputs serve the left and right main filters. The constants with three outputs also
    // serve the preview pair, which has no main filter.
    resonance_ = fixed(portUnipolar, 0.0f, 2);
    // The filters hold their envelope amount at 1.0: the cutoff follows 2^(8 m).
    filterEnvAmount_ = fixed(portUnipolar, 10.0f, 2);
    slope_ = fixed(portUnipolar, 18.0f, 2);
    lpHp_ = fixed(portUnipolar, 0.0f, 2);
    cutoff_ = fixed(portUnipolar, 0.0489538f, 2);
    phase_ = fixed(portBipolar, 1.0f, 1);
    damp_ = fixed(portUnipolar, 1.0f, 3);
    dampResonance_ = fixed(portUnipolar, 0.0f, 3);
    make(od_[0]);
    make(od_[1]);
    make(od_[2]);
    odEnvelopeLevel_ = fixed(portUnipolar, 1.0f, 3);
    odLevel_ = fixed(portUnipolar, 1.0f, 3);
    drive_ = fixed(portUnipolar, 1.0f, 3);
    softSat_ = fixed(portUnipolar, 1.0f, 3);
    make(readout_);
    make(sum_);
    make(split_);
    make(mulLfo_);
    make(mulEnv_);
    make(mulPhase_);
    if (!complete)
        return Result::missingObject;
    sum_->setUp(2, SynthModAdd::clampBipolar); // two terms, no clamping
    // The three branches go to the phase multiplier of the left filter, to the right filter and to
    // the read-out.
    split_->setUp(3);
    return Result::ok;
}

CommonResult ResonautAlgorithm::connect()
{
    struct Link
    {
        SynthModSource* source;
        int output;
        SynthModDest* destination;
        int input;
    };
    // For the filters and overdrives, index 0 is the left chain, 1 the right and 2 the preview.
    // Each constant output drives one input, which is why the shared constants were given several.
    // The adder takes its two terms at inputs 0 and 2, not 0 and 1.
    const Link links[] = {
        {lfoAmount_, 0, mulLfo_, SynthModMultiply::inputAmount},
        {lfoRate_, 0, lfo_, SynthLFO2::inputFrequency},
        {lfoShape_, 0, lfo_, SynthLFO2::inputWaveform},
        {envAmount_, 0, mulEnv_, SynthModMultiply::inputAmount},
        {envAverage_, 0, env_, SynthEnvelopeFollower::inputAveraging},
        {envAttack_, 0, env_, SynthEnvelopeFollower::inputAttack},
        {envHold_, 0, env_, SynthEnvelopeFollower::inputSustain},
        {envDecay_, 0, env_, SynthEnvelopeFollower::inputRelease},
        {envAmountConstant_, 0, env_, SynthEnvelopeFollower::inputAmount},
        {envEnable_, 0, env_, SynthEnvelopeFollower::inputEnable},
        {resonance_, 0, mmf_[0], filterResonance},
        {resonance_, 1, mmf_[1], filterResonance},
        {filterEnvAmount_, 0, mmf_[0], filterEnvAmount},
        {filterEnvAmount_, 1, mmf_[1], filterEnvAmount},
        {slope_, 0, mmf_[0], filterSlope},
        {slope_, 1, mmf_[1], filterSlope},
        {lpHp_, 0, mmf_[0], filterType},
        {lpHp_, 1, mmf_[1], filterType},
        {cutoff_, 0, mmf_[0], filterFrequency},
        {cutoff_, 1, mmf_[1], filterFrequency},
        {phase_, 0, mulPhase_, SynthModMultiply::inputAmount},
        {damp_, 0, rf_[0], filterFrequency},
        {damp_, 1, rf_[1], filterFrequency},
        {damp_, 2, rf_[2], filterFrequency},
        {dampResonance_, 0, rf_[0], filterResonance},
        {dampResonance_, 1, rf_[1], filterResonance},
        {dampResonance_, 2, rf_[2], filterResonance},
        {odEnvelopeLevel_, 0, od_[0], SynthOverdrive::inputEnvelopeLevel},
        {odEnvelopeLevel_, 1, od_[1], SynthOverdrive::inputEnvelopeLevel},
        {odEnvelopeLevel_, 2, od_[2], SynthOverdrive::inputEnvelopeLevel},
        {odLevel_, 0, od_[0], SynthOverdrive::inputLevel},
        {odLevel_, 1, od_[1], SynthOverdrive::inputLevel},
        {odLevel_, 2, od_[2], SynthOverdrive::inputLevel},
        {drive_, 0, od_[0], SynthOverdrive::inputOverdrive},
        {drive_, 1, od_[1], SynthOverdrive::inputOverdrive},
        {drive_, 2, od_[2], SynthOverdrive::inputOverdrive},
        {softSat_, 0, od_[0], SynthOverdrive::inputSoftSaturation},
        {softSat_, 1, od_[1], SynthOverdrive::inputSoftSaturation},
        {softSat_, 2, od_[2], SynthOverdrive::inputSoftSaturation},
        // Modulation: m = LFO x amount + ENV x amount; the left filter gets m x phase sign.
        {lfo_, SynthLFO2::outputNormal, mulLfo_, SynthModMultiply::inputValue},
        {env_, 0, mulEnv_, SynthModMultiply::inputValue},
        {mulLfo_, 0, sum_, 0},
        {mulEnv_, 0, sum_, 2},
        {sum_, 0, split_, 0},
        {split_, 0, mulPhase_, SynthModMultiply::inputValue},
        {mulPhase_, 0, mmf_[0], filterModulation},
        {split_, 1, mmf_[1], filterModulation},
        {split_, 2, readout_, 0},
    };
    // The first refused link ends the set-up, and init passes its result on.
    for (const Link& link : links)
    {
        const CommonResult result = link.source->connect(link.output, link.destination, link.input);
        if (failed(result))
            return result;
    }

    struct AudioLink
    {
        SynthFilter* from;
        SynthFilter* to;
    };
    // These pairs form three chains: left, right and preview. The single-channel path in
    // processAudio and the preview command enter them at their first module.
    const AudioLink chains[] = {
        {mmf_[0], od_[0]}, {od_[0], rf_[0]}, {mmf_[1], od_[1]}, {od_[1], rf_[1]}, {od_[2], rf_[2]},
    };
    for (const AudioLink& link : chains)
    {
        // Each link is registered at both ends, the receiving end only after the sending end has
        // accepted it.
        CommonResult result = link.from->addDownstream(link.to, 0);
        if (succeeded(result))
            result = link.to->addUpstream(link.from, 0);
        if (failed(result))
            return result;
    }
    return Result::ok;
}

void ResonautAlgorithm::parameterChanged(int index, TSFVstPreset* program, int)
{
    if (!program)
        return;
    // Wraps the program for this one call, so that programs and other parameter sources share the
    // code below.
    PresetSource source(*program);
    parameterChanged(index, source);
}

void ResonautAlgorithm::parameterChanged(int index, ResonautParameterSource& program)
{
    // Index -1 applies the whole program in ascending order; applyParameter ignores the indices
    // from soundCount upwards.
    if (index == -1)
    {
        for (int i = 0; i < P::count; ++i)
            applyParameter(i, program);
        return;
    }
    applyParameter(index, program);
}

void ResonautAlgorithm::applyParameter(int index, ResonautParameterSource& program)
{
    // lfo_ is the first module that build creates, so while it is null there is no network and the
    // change is dropped.
    if (index < 0 || index >= P::soundCount || !lfo_)
        return;
    TSFParameterBase* parameter = program.parameterAt(index);
    if (!parameter)
        return;
    TSFParameterBase& p = *parameter;
    const float n = p.getNormalized();
    switch (index)
    {
    case P::inLevel:
    {
        inLevel_ = float(p.getPlain());
        const float gains[2] = {inLevel_, inLevel_};
        // The plain value goes to both channels as it is, without scaling.
        setInputGains(gains, 2, true);
        break;
    }
    case P::outLevel:
    {
        outLevel_ = float(p.getPlain());
        const float gains[2] = {outLevel_, outLevel_};
        setOutputGains(gains, 2, true);
        break;
    }
    case P::softSat:
        softSat_->setValue(0, n >= 0.5f ? 1.0f : 0.0f);
        break;
    case P::drive:
        // Only an exact 0 is replaced, so the overdrives are not sent a zero from here.
        drive_->setValue(0, n == 0.0f ? 0.01f : n);
        break;
    case P::damp:
    {
        // 20000 Hz at 0 %, 1000 Hz at 100 %.
        const double hertz = 1000.0 + 190.0 * (100.0 - clampedPlain(p, 0.0, 100.0));
        // At 50 % the frequency is 1000 + 190 x 50 = 10500 Hz, about 0.894 on the filters' scale.
        damp_->setValue(0, frequencyValue(hertz));
        break;
    }
    // Speed and divisor make up one rate between them, so a change of either recomputes it from
    // both.
    case P::lfoSpeed:
    case P::lfoDivisor:
        sendLfoRate(program);
        break;
    case P::lfoShape:
        // Shapes 0, 1, 2 and 3 are sent as 0, 1/3, 2/3 and 1.
        lfoShape_->setValue(0, float(std::clamp(p.getPlainRounded(), 0, 3)) / 3.0f);
        break;
    case P::lfoAmount:
        lfoAmount_->setValue(0, clampedPlain(p, -100.0, 100.0) / 100.0f);
        break;
    case P::lfoSync:
        syncLfo(program);
        break;
    case P::resonance:
        resonance_->setValue(0, clampedPlain(p, 0.0, 100.0) / 100.0f);
        break;
    case P::cutOff:
        // The parameter's frequency scale is the filter's.
        cutoff_->setValue(0, n);
        break;
    case P::slope:
        slope_->setValue(0, n);
        break;
    case P::phase:
        // Only the exact lower end inverts. The sign reaches the left filter through mulPhase_,
        // while the right filter's modulation keeps its own.
        phase_->setValue(0, n == 0.0f ? -1.0f : 1.0f);
        break;
    case P::lpHp:
        lpHp_->setValue(0, n);
        break;
    case P::envAttack:
        envAttack_->setValue(0, (clampedPlain(p, 1.0, 100.0) - 1.0f) / 99.0f);
        break;
    case P::envHold:
        // The range's start is subtracted and its width divided out: 255 gives 245 / 490 = 0.5.
        envHold_->setValue(0, (clampedPlain(p, 10.0, 500.0) - 10.0f) / 490.0f);
        break;
    case P::envDecay:
        envDecay_->setValue(0, (clampedPlain(p, 10.0, 500.0) - 10.0f) / 490.0f);
        break;
    case P::envAverage:
        envAverage_->setValue(0, (clampedPlain(p, 100.0, 10000.0) - 100.0f) / 9900.0f);
        break;
    case P::envAmount:
        envAmount_->setValue(0, clampedPlain(p, -100.0, 100.0) / 100.0f);
        break;
    default:
        break;
    }
}

float ResonautAlgorithm::getSentValue(int index) const
{
    // Indexed by parameter number, so the order must match ResonautParameterIndex. The null
    // entries have no constant of their own, and speed and divisor both report the rate they
    // share.
    const SynthFixValue* sources[P::soundCount] = {
        nullptr,   nullptr,    softSat_, drive_,     damp_,       lfoRate_,   lfoRate_,
        lfoShape_, lfoAmount_, nullptr,  resonance_, cutoff_,     slope_,     phase_,
        lpHp_,     envAttack_, envHold_, envDecay_,  envAverage_, envAmount_,
    };
    // NaN marks an index for which no constant exists, since 0 is a value that can really be sent.
    if (index < 0 || index >= P::soundCount || !sources[index])
        return std::numeric_limits<float>::quiet_NaN();
    return sources[index]->getValue();
}

void ResonautAlgorithm::sendLfoRate(ResonautParameterSource& program)
{
    TSFParameterBase* speed = program.parameterAt(P::lfoSpeed);
    TSFParameterBase* divisor = program.parameterAt(P::lfoDivisor);
    if (!speed || !divisor)
        return;
    // The divisor's range starts at 1/16, so the quotient is finite; a NaN would fall to the
    // slowest rate.
    const double hertz = speed->getPlain() / divisor->getPlain() / 60.0;
    const double held = std::isnan(hertz) ? 0.05 : std::clamp(hertz, 0.05, 100.0);
    // Maps 0.05 to 100 Hz linearly to 0 to 1. A speed of 120 with divisor 1 is 2 Hz and sends 1.95
    // / 99.95, about 0.0195.
    lfoRate_->setValue(0, float((held - 0.05) / 99.95));
}

// Takes the host's tempo into the speed parameter when sync is switched on, and writes the outcome
// back to the sync parameter as well as to syncState_.
void ResonautAlgorithm::syncLfo(ResonautParameterSource& program)
{
    TSFParameterBase* sync = program.parameterAt(P::lfoSync);
    if (!sync)
        return;
    syncState_ = sync->getPlainRounded();
    // Switching off leaves the speed as it is, including a tempo taken over earlier.
    if (syncState_ == P::syncOff)
        return;
    const ResonautTempoSource::HostTempo answer =
        tempoSource_ ? tempoSource_->hostTempo() : ResonautTempoSource::HostTempo{};
    // Without time information the parameter is moved to syncWithoutTempo, and the speed is not
    // touched.
    if (!answer.timeInfo)
    {
        syncState_ = int(sync->setPlainAndGet(P::syncWithoutTempo));
        return;
    }
    // Time information with an unusable tempo still ends as synced below; only the speed stays
    // unchanged.
    if (answer.tempoValid && std::isfinite(answer.tempo))
        if (TSFParameterBase* speed = program.parameterAt(P::lfoSpeed))
        {
            // The tempo has to be written before the rate is sent, because sendLfoRate reads the
            // speed back from the program.
            speed->setPlainAndGet(answer.tempo);
            sendLfoRate(program);
        }
    // Keeps the value that the parameter answers, not the one asked for.
    syncState_ = int(sync->setPlainAndGet(P::synced));
}

// Selects an action by code and exact size, with data used for input or output. A combination that
// matches none of them clears up to four bytes and returns 0.
int ResonautAlgorithm::command(int code, void* data, int size)
{
    if (!data)
        return 0;
    if (code == commandHistory && size == int(sizeof(const float*)) && readout_)
    {
        // Writes the address of the history into data, not the samples themselves, and returns the
        // history length. The caller reads through a pointer that the read-out supplied.
        const float* oldest = readout_->historyStart();
        std::memcpy(data, &oldest, sizeof oldest);
        return SynthModDisplay::historyLength;
    }
    // Here size is 4 whatever the length of the buffer: data must hold previewLength_ floats,
    // which are processed in place. The caller therefore sends commandPreviewLength first; until a
    // positive length is set, nothing is processed.
    if (code == commandPreview && size == 4 && od_[2])
    {
        if (previewLength_ > 0)
            od_[2]->deliverInput(0, static_cast<float*>(data), previewLength_, sampleRate_);
        return 0;
    }
    if (code == commandPreviewLength && size == 4)
    {
        // Copied bytewise, so data needs no particular alignment. A negative length becomes 0,
        // which turns the preview off.
        std::int32_t length = 0;
        std::memcpy(&length, data, sizeof length);
        previewLength_ = std::max<std::int32_t>(length, 0);
        return 0;
    }
    // A size of 2 clears two bytes and a size of 100 only the first four.
    if (size > 0)
        std::memset(data, 0, std::size_t(std::min(size, 4)));
    return 0;
}

float ResonautAlgorithm::nextNoise(std::uint32_t& state)
{
    return noiseStep(state);
}

void ResonautAlgorithm::fillNoise(std::uint32_t& state, float* noise, int frames)
{
    // Sample i takes the state times m^(2i): four lanes a sample apart each step by m^8.
    constexpr std::uint32_t m2 = noiseMultiplier * noiseMultiplier;
    // Unsigned products wrap modulo 2^32, so one multiplication by m^8 equals eight single ones
    // and the result matches the step-by-step sequence.
    constexpr std::uint32_t m8 = m2 * m2 * m2 * m2;
    std::uint32_t lanes[4] = {state, state * m2, state * m2 * m2, state * m2 * m2 * m2};
    int i = 0;
    for (; i + 4 <= frames; i += 4)
        for (int lane = 0; lane < 4; ++lane)
        {
            std::uint32_t s = lanes[lane];
            noise[i + lane] = noiseStep(s);
            lanes[lane] *= m8;
        }
    // Lane 0 now holds the state for the next sample: after 8 of 10 frames it stands at m^16, from
    // which the last two samples follow one by one. The final state is the one that as many
    // nextNoise calls would leave.
    std::uint32_t s = lanes[0];
    for (; i < frames; ++i)
        noise[i] = noiseStep(s);
    state = s;
}

void ResonautAlgorithm::processReplacing(float** inputs, float** outputs, int frames)
{
    const int block = getBlockSize();
    // A call that fits into one block, or that cannot be cut, goes to the base class in one piece,
    // held to the block length if there is one. The channel test protects the fixed pointer arrays
    // below.
    if (frames <= block || block <= 0 || !inputs || !outputs || inputs_ > maxChannels ||
        outputs_ > maxChannels)
    {
        TSFSynthAlgorithm::processReplacing(inputs, outputs,
                                            block > 0 ? std::min(frames, block) : frames);
        return;
    }
    std::array<float*, maxChannels> in{};
    std::array<float*, maxChannels> out{};
    // With a block of 512, a call of 1000 frames runs as 512 and then 488.
    for (int start = 0; start < frames; start += block)
    {
        // A missing channel stays null in every piece, where adding the offset would make it look
        // present.
        for (int c = 0; c < inputs_; ++c)
            in[std::size_t(c)] = inputs[c] ? inputs[c] + start : nullptr;
        for (int c = 0; c < outputs_; ++c)
            out[std::size_t(c)] = outputs[c] ? outputs[c] + start : nullptr;
        TSFSynthAlgorithm::processReplacing(in.data(), out.data(), std::min(block, frames - start));
    }
}

void ResonautAlgorithm::processAudio(float** inputs, float** outputs, int frames)
{
    if (!outputs || outputs_ < 1 || !outputs[0] || frames <= 0)
        return;
    float* left = outputs[0];
    float* right = outputs_ >= 2 ? outputs[1] : nullptr;
    // Stereo needs two inputs and a second output. In other cases the left input alone runs
    // through the single-channel path.
    const bool stereo = inputs_ >= 2 && right;

    const float* inLeft = inputs && inputs_ >= 1 ? inputs[0] : nullptr;
    const float* inRight = stereo && inputs ? inputs[1] : nullptr;
    // The modules work in place on the output buffers, so the input is copied there first, unless
    // the host passed the same buffer for both. A missing input becomes silence.
    if (inLeft && inLeft != left)
        std::memcpy(left, inLeft, std::size_t(frames) * sizeof(float));
    else if (!inLeft)
        std::memset(left, 0, std::size_t(frames) * sizeof(float));
    if (stereo)
    {
        if (inRight && inRight != right)
            std::memcpy(right, inRight, std::size_t(frames) * sizeof(float));
        else if (!inRight)
            std::memset(right, 0, std::size_t(frames) * sizeof(float));
    }

    // The noise in stretches on the stack: its lanes run independently, so the generator's
    // chain of multiplications does not set the pace.
    constexpr int stretch = 256;
    float noise[stretch];
    // 600 frames are handled as 256, 256 and 88.
    for (int start = 0; start < frames; start += stretch)
    {
        const int n = std::min(stretch, frames - start);
        fillNoise(noiseState_, noise, n);
        // Both channels get the same noise, so the generator advances once per frame however many
        // channels run.
        containAndAdd(left + start, noise, n);
        if (stereo)
            containAndAdd(right + start, noise, n);
    }

    const float rate = sampleRate_;
    // The follower takes the contained input before the filters below overwrite the buffers. In
    // stereo the right channel goes to its second input.
    env_->deliverInput(0, left, frames, rate);
    if (stereo)
    {
        // The two chains stage by stage, each pair of filters in one pass: the same results
        // as running each chain from its first node, with the channels' filters overlapping.
        SynthResFilter::processPair(*mmf_[0], left, *mmf_[1], right, frames);
        // Each stage is called directly, so both channels must pass the overdrive before the
        // damping filters run as a pair.
        od_[0]->processInPlace(left, frames, rate);
        od_[1]->processInPlace(right, frames, rate);
        SynthResFilter::processPair(*rf_[0], left, *rf_[1], right, frames);
    }
    else
    {
        // One input: the single channel runs through both chains in series.
        mmf_[0]->deliverInput(0, left, frames, rate);
        // The first chain has left its result in the buffer, so the second one filters that result
        // and not the input.
        mmf_[1]->deliverInput(0, left, frames, rate);
        // A second output gets a copy of the finished signal, unless both outputs are the same
        // buffer.
        if (right && right != left)
            std::memcpy(right, left, std::size_t(frames) * sizeof(float));
    }
    // The flag is atomic, so it can change while audio runs; the relaxed load puts no order on
    // other data. The read-out is told about every processed block, either to advance or to skip.
    if (historyRecording_.load(std::memory_order_relaxed))
        readout_->advanceHistory(frames);
    else
        readout_->skipHistory();
}

} // namespace Tessera
