#pragma once

#include "runtime/CommonResult.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace Tessera
{

class TSFAudioEffectX;
class TSFVstPreset;

/** Base of an effect's sound: input and output level stages with peak meters around the
    effect's own DSP (`processAudio`), and the accumulating `process` built on
    `processReplacing`.

    Threads: `process`/`processReplacing` run on the host's audio thread; gains, block size,
    sample rate and channel counts are set by the host's user-interface thread (block size,
    rate and channel counts only while the effect is suspended). The editor reads the peaks
    without a lock; each is a single 32-bit word. */
class TSFPluginAlgorithm
{
public:
    TSFPluginAlgorithm(TSFAudioEffectX* effect, float sampleRate, int inputs, int outputs);
    TSFPluginAlgorithm(const TSFPluginAlgorithm&) = delete;
    TSFPluginAlgorithm& operator=(const TSFPluginAlgorithm&) = delete;
    virtual ~TSFPluginAlgorithm();

    virtual CommonResult init() { return Result::ok; }

    /** Limits each event's `deltaFrames` to block size - 1. `Events` is the host's event list
        type (a count `numEvents` and an array `events` of pointers to events). */
    template <class Events> void clampEventOffsets(Events* events) const
    {
        if (!events)
            return;
        // The host's list runs past the entries its record declares: reach them through a
        // pointer to the first one.
        auto* const* entries = &events->events[0];
        for (int i = 0; i < events->numEvents; ++i)
            if (entries[i])
                entries[i]->deltaFrames =
                    std::min<std::int32_t>(entries[i]->deltaFrames, blockSize_ - 1);
    }

    /** A parameter of `program` changed (index -1: all of them). The effect's algorithm maps
        it onto its modules; the base ignores it. */
    virtual void parameterChanged(int index, TSFVstPreset* program, int flag);

    /** Resets both peak sides and marks the algorithm running. */
    virtual void resume();
    virtual void suspend();
    bool isRunning() const { return running_; }
    /** Events for the host after a block; none here. */
    virtual void* getOutputEvents() { return nullptr; }

    /** Stores `frames` and (re)allocates the channel buffers; on failure frees them, turns
        metering and both gain stages off, stores block size 0 and answers false. */
    virtual bool setBlockSize(int frames);
    virtual bool setSampleRate(float rate);
    /** Reallocates the channel buffers for new counts (keeping the gains set so far). */
    virtual void setChannelCounts(int inputs, int outputs);

    /** Adds the block into `outputs` (processing at most a block size at a time). */
    virtual void process(float** inputs, float** outputs, int frames);
    /** Input stage (in place on `inputs`), `processAudio`, output stage (on `outputs`). */
    virtual void processReplacing(float** inputs, float** outputs, int frames);

    bool getMeterUpdated() const { return meterUpdated_.load(std::memory_order_relaxed); }
    void resetPeaks(bool inputs, bool outputs);
    float getInputPeak(int channel) const;
    float getOutputPeak(int channel) const;

    /** Gains for the first min(count, channels) channels: 10^(value / 20) in decibels, else
        the value itself; a side's stage is on when any of its gains differs from 1.0. */
    void setInputGains(const float* values, int count, bool inDecibels);
    void setOutputGains(const float* values, int count, bool inDecibels);
    void setMetering(bool on) { meteringOn_.store(on, std::memory_order_relaxed); }
    bool isMetering() const { return meteringOn_.load(std::memory_order_relaxed); }
    bool isInputGainOn() const { return inputGainOn_.load(std::memory_order_relaxed); }
    bool isOutputGainOn() const { return outputGainOn_.load(std::memory_order_relaxed); }

    int getInputCount() const { return inputs_; }
    int getOutputCount() const { return outputs_; }
    float getSampleRate() const { return sampleRate_; }
    int getBlockSize() const { return blockSize_; }
    TSFAudioEffectX* getEffect() const { return effect_; }
    void setEffect(TSFAudioEffectX* effect) { effect_ = effect; }

    // Level stages; `peak` holds the largest magnitude so far and only grows.
    static void gainMono(float* samples, int frames, float gain);
    static void gainAndPeakMono(float* samples, int frames, float gain, float& peak);
    static void peakMono(const float* samples, int frames, float& peak);
    static void gainStereo(float* left, float* right, int frames, float gainLeft, float gainRight);
    static void gainAndPeakStereo(float* left, float* right, int frames, float gainLeft,
                                  float gainRight, float& peakLeft, float& peakRight);
    static void peakStereo(const float* left, const float* right, int frames, float& peakLeft,
                           float& peakRight);

protected:
    /** The effect's DSP between the level stages; the base copies inputs to outputs. */
    virtual void processAudio(float** inputs, float** outputs, int frames);
    /** Copies each input to its output (the last input to any further outputs). */
    void passThrough(float** inputs, float** outputs, int frames) const;

    bool allocateBuffers();
    void freeBuffers();

    float sampleRate_ = 0.0f;
    int blockSize_ = 0;
    int inputs_ = 0;
    int outputs_ = 0;

private:
    void levelStage(float** channels, int count, int frames, const std::atomic<float>* gains,
                    bool gainOn, std::atomic<float>* peaks);
    static void setGains(std::atomic<float>* gains, int size, std::atomic<bool>& on,
                         const float* values, int count, bool inDecibels);
    static void resizeGains(std::unique_ptr<std::atomic<float>[]>& gains, int oldSize, int size);

    TSFAudioEffectX* effect_ = nullptr;
    std::vector<std::vector<float>> outputBuffers_;
    std::vector<float*> outputPointers_;
    std::vector<float*> inputScratch_;  ///< input pointers of one piece of an accumulating call
    std::vector<float*> outputScratch_; ///< the internal buffers handed to processReplacing
    std::unique_ptr<std::atomic<float>[]> inputPeaks_;
    std::unique_ptr<std::atomic<float>[]> outputPeaks_;
    // Gains and their on-flags are written by the user-interface thread while the audio
    // thread reads them once a block: single words each. The arrays themselves change
    // only with the channel counts, while the effect is suspended.
    std::unique_ptr<std::atomic<float>[]> inputGains_;
    std::unique_ptr<std::atomic<float>[]> outputGains_;
    int inputGainCount_ = 0;
    int outputGainCount_ = 0;
    std::atomic<bool> meteringOn_{false};
    std::atomic<bool> inputGainOn_{false};
    std::atomic<bool> outputGainOn_{false};
    bool running_ = false;
    std::atomic<bool> meterUpdated_{false};
};

} // namespace Tessera
