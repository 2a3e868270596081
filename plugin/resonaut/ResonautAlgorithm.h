#pragma once

#include "runtime/CommonResult.h"
#include "synth/TSFSynthAlgorithm.h"

#include <atomic>
#include <cstdint>

namespace Tessera
{

class ResonautParameterSource;
class ResonautTempoSource;
class SynthEnvelopeFollower;
class SynthFixValue;
class SynthLFO2;
class SynthModAdd;
class SynthModDisplay;
class SynthModMultiply;
class SynthModSplit;
class SynthMultiModeFilter;
class SynthOverdrive;
class SynthResFilter;

/** The effect's sound: per channel a resonant multimode filter, an overdrive and a damping
    low-pass in series; the filter cutoffs move with an LFO and an envelope follower on the
    left channel; a two-second history of that modulation for the editor; a tiny noise keeps
    the filters out of denormal numbers.

    Threads: `parameterChanged` and `command` run on the user-interface (or editor) thread and
    only write fixed-value sources and gains, which the audio thread reads at its next pull;
    processing runs on the audio thread. */
class ResonautAlgorithm : public TSFSynthAlgorithm
{
public:
    /** `command` codes of the editor. */
    enum Command
    {
        /** `data` receives the address of the modulation history's oldest value (size: a
            pointer's); answers the history length. */
        commandHistory = 0,
        /** The floats at `data` (the preview length of them) run through the preview chain
            overdrive -> damping; size 4. */
        commandPreview = 1,
        /** The preview length becomes the 32-bit integer at `data`; size 4. */
        commandPreviewLength = 2,
    };

    /** The state of the noise generator at start. */
    static constexpr std::uint32_t noiseSeed = 0x7FFFF;
    static constexpr std::uint32_t noiseMultiplier = 0x278DDE6D;

    ResonautAlgorithm(TSFAudioEffectX* effect, float sampleRate, int inputs, int outputs);
    ~ResonautAlgorithm() override;

    /** Builds and connects the module network, prepares and activates it once (44.1 kHz,
        512 frames) and leaves it suspended. Fails when a module or connection cannot be made. */
    CommonResult init() override;

    /** Maps parameter `index` of `program` (-1: all of them) onto the module inputs; indices
        above 19 are ignored. A change of LFOSync asks `setTempoSource`'s host for its tempo. */
    void parameterChanged(int index, ResonautParameterSource& program);
    /** The same for one of the effect's programs (null: nothing happens). */
    void parameterChanged(int index, TSFVstPreset* program, int flag) override;

    /** Where LFO sync asks for the host tempo; null: the host has no time information. */
    void setTempoSource(ResonautTempoSource* source) { tempoSource_ = source; }

    /** Editor commands (see Command); any other code or size writes 0 to `data` (up to 4
        bytes) and answers 0. */
    int command(int code, void* data, int size);

    /** Whether processing records the modulation history the editor shows; off until set
        (no editor open: nobody reads it). Any thread; the audio thread reads it each block. */
    void setHistoryRecording(bool on) { historyRecording_.store(on, std::memory_order_relaxed); }

    /** Processes longer blocks in pieces of at most the block size. */
    void processReplacing(float** inputs, float** outputs, int frames) override;

    /** The value held for the module input that parameter `index` (2-19) drives; for
        LFOSpeed and LFODivisor the LFO rate's. NaN for the level parameters and unknown
        indices. */
    float getSentValue(int index) const;

    // The modules, for the editor's displays and for tests. Null before `init`.
    const SynthLFO2* getLfo() const { return lfo_; }
    const SynthEnvelopeFollower* getEnvelopeFollower() const { return env_; }
    /** Channel 0 (left) or 1 (right); null for other numbers. */
    const SynthMultiModeFilter* getMainFilter(int channel) const
    {
        return channel == 0 || channel == 1 ? mmf_[channel] : nullptr;
    }
    /** Chain 0 (left), 1 (right) or 2 (the editor's preview); null for other numbers. */
    const SynthResFilter* getDampingFilter(int chain) const
    {
        return chain >= 0 && chain < 3 ? rf_[chain] : nullptr;
    }
    const SynthOverdrive* getOverdrive(int chain) const
    {
        return chain >= 0 && chain < 3 ? od_[chain] : nullptr;
    }

    float getInputLevel() const { return inLevel_; }
    float getOutputLevel() const { return outLevel_; }
    int getSyncState() const { return syncState_; }
    int getPreviewLength() const { return previewLength_; }

    /** The noise of one sample from generator state `state` (advanced): between -2e-6 and
        2e-6. */
    static float nextNoise(std::uint32_t& state);
    /** The next `frames` values of `nextNoise` from `state` (advanced past them). */
    static void fillNoise(std::uint32_t& state, float* noise, int frames);

protected:
    void processAudio(float** inputs, float** outputs, int frames) override;

private:
    CommonResult build();
    CommonResult connect();
    void applyParameter(int index, ResonautParameterSource& program);
    void sendLfoRate(ResonautParameterSource& program);
    void syncLfo(ResonautParameterSource& program);

    SynthLFO2* lfo_ = nullptr;
    SynthEnvelopeFollower* env_ = nullptr;
    SynthOverdrive* od_[3] = {};
    SynthMultiModeFilter* mmf_[2] = {};
    SynthResFilter* rf_[3] = {};
    SynthModDisplay* readout_ = nullptr;
    SynthModMultiply* mulLfo_ = nullptr;
    SynthModMultiply* mulEnv_ = nullptr;
    SynthModMultiply* mulPhase_ = nullptr;
    SynthModAdd* sum_ = nullptr;
    SynthModSplit* split_ = nullptr;

    SynthFixValue* lfoAmount_ = nullptr;
    SynthFixValue* lfoRate_ = nullptr;
    SynthFixValue* lfoShape_ = nullptr;
    SynthFixValue* envAmount_ = nullptr;
    SynthFixValue* envAverage_ = nullptr;
    SynthFixValue* envAttack_ = nullptr;
    SynthFixValue* envHold_ = nullptr;
    SynthFixValue* envDecay_ = nullptr;
    SynthFixValue* envAmountConstant_ = nullptr;
    SynthFixValue* envEnable_ = nullptr;
    SynthFixValue* resonance_ = nullptr;
    SynthFixValue* filterEnvAmount_ = nullptr;
    SynthFixValue* slope_ = nullptr;
    SynthFixValue* lpHp_ = nullptr;
    SynthFixValue* cutoff_ = nullptr;
    SynthFixValue* phase_ = nullptr;
    SynthFixValue* damp_ = nullptr;
    SynthFixValue* dampResonance_ = nullptr;
    SynthFixValue* odEnvelopeLevel_ = nullptr;
    SynthFixValue* odLevel_ = nullptr;
    SynthFixValue* drive_ = nullptr;
    SynthFixValue* softSat_ = nullptr;

    ResonautTempoSource* tempoSource_ = nullptr;
    float inLevel_ = 0.0f;
    float outLevel_ = 0.0f;
    int syncState_ = 0;
    std::uint32_t noiseState_ = noiseSeed;
    int previewLength_ = 0;
    std::atomic<bool> historyRecording_{false};
};

} // namespace Tessera
