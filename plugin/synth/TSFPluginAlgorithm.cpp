/*
 * Wraps an effect's DSP in an input and an output level stage, each applying per-channel gains and
 * tracking peaks. `processReplacing` runs input stage, `processAudio` and output stage in that
 * order; `process` calls it piece by piece on internal buffers and adds the result to the host's
 * outputs. Those buffers, the peaks and the gains are allocated together whenever the block size
 * or channel counts change, and a failed allocation leaves everything freed with block size 0.
 * Gains, peaks and flags are relaxed atomics shared between threads, each a value on its own with
 * no ordering between them.
 */
#include "synth/TSFPluginAlgorithm.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <experimental/simd>
#include <new>

namespace Tessera
{
namespace
{

namespace stdx = std::experimental;
/** Magnitude bit patterns, four at a time: below 2^31, so they order as signed words too,
    which SSE2 compares natively. */
using Bits4 = stdx::fixed_size_simd<std::int32_t, 4>;

inline Bits4 magnitudeBits4(const float* samples)
{
    std::int32_t words[4];
    std::memcpy(words, samples, sizeof words);
    return Bits4(words, stdx::element_aligned) & 0x7FFFFFFF;
}

/** Magnitude as the float's bit pattern with the sign cleared: orders non-negative floats. */
inline std::uint32_t magnitudeBits(float x)
{
    return std::bit_cast<std::uint32_t>(x) & 0x7FFFFFFFu;
}

// Replaces the peak only when the new pattern is larger. In this ordering infinity lies above
// every finite value and NaN above infinity, so once such a sample is recorded it stays until the
// peaks are reset.
inline void raisePeak(float& peak, std::uint32_t bits)
{
    if (bits > magnitudeBits(peak))
        peak = std::bit_cast<float>(bits);
}

} // namespace

// Negative channel counts become 0. Nothing is allocated yet and the block size is still 0, so
// `process` returns at once until `setBlockSize` has succeeded.
TSFPluginAlgorithm::TSFPluginAlgorithm(TSFAudioEffectX* effect, float sampleRate, int inputs,
                                       int outputs)
    : sampleRate_(sampleRate), inputs_(std::max(inputs, 0)), outputs_(std::max(outputs, 0)),
      effect_(effect)
{
}

TSFPluginAlgorithm::~TSFPluginAlgorithm() = default;

void TSFPluginAlgorithm::parameterChanged(int, TSFVstPreset*, int) {}

void TSFPluginAlgorithm::resume()
{
    resetPeaks(true, true);
    running_ = true;
}

void TSFPluginAlgorithm::suspend()
{
    running_ = false;
}

bool TSFPluginAlgorithm::setBlockSize(int frames)
{
    // Stored before allocating because `allocateBuffers` sizes the output buffers from it.
    blockSize_ = std::max(frames, 0);
    if (allocateBuffers())
        return true;
    // An allocation that fails halfway leaves some arrays at the new size and others at the old
    // one, so all of them go. Block size 0 then makes `process` return early.
    freeBuffers();
    meteringOn_ = false;
    inputGainOn_ = false;
    outputGainOn_ = false;
    blockSize_ = 0;
    return false;
}

bool TSFPluginAlgorithm::setSampleRate(float rate)
{
    sampleRate_ = rate;
    return true;
}

// The members take the new counts before the arrays follow, so the audio thread must not be
// processing meanwhile: its loops would index the old arrays with the new counts.
void TSFPluginAlgorithm::setChannelCounts(int inputs, int outputs)
{
    inputs_ = std::max(inputs, 0);
    outputs_ = std::max(outputs, 0);
    if (!allocateBuffers())
    {
        freeBuffers();
        meteringOn_ = false;
    inputGainOn_ = false;
    outputGainOn_ = false;
        blockSize_ = 0;
    }
}

// Builds every array that depends on the block size or channel counts and answers false when
// memory runs out. It doesn't undo partial work; the callers do that with `freeBuffers`.
bool TSFPluginAlgorithm::allocateBuffers()
{
    try
    {
        outputBuffers_.assign(std::size_t(outputs_), std::vector<float>(std::size_t(blockSize_)));
        outputPointers_.resize(std::size_t(outputs_));
        inputScratch_.assign(std::size_t(inputs_), nullptr);
        outputScratch_.assign(std::size_t(outputs_), nullptr);
        // The pointers are taken only after the buffers have their final storage, since `assign`
        // may move it. They have to be renewed after each reallocation.
        for (int c = 0; c < outputs_; ++c)
            outputPointers_[std::size_t(c)] = outputBuffers_[std::size_t(c)].data();
        // At least one element is allocated even for zero channels, so a null pointer means that
        // nothing has been allocated.
        inputPeaks_.reset(new std::atomic<float>[std::size_t(std::max(inputs_, 1))]);
        outputPeaks_.reset(new std::atomic<float>[std::size_t(std::max(outputs_, 1))]);
        // The old count must still be in place here, as it tells `resizeGains` how many gains to
        // carry over; it is updated only afterwards.
        resizeGains(inputGains_, inputGainCount_, inputs_);
        inputGainCount_ = inputs_;
        resizeGains(outputGains_, outputGainCount_, outputs_);
        outputGainCount_ = outputs_;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    resetPeaks(true, true);
    return true;
}

// Releases the arrays and zeroes the gain counts. The null peak pointers afterwards make the peak
// getters answer 0 and `processReplacing` skip both level stages while still running the DSP.
void TSFPluginAlgorithm::freeBuffers()
{
    outputBuffers_.clear();
    outputPointers_.clear();
    inputScratch_.clear();
    outputScratch_.clear();
    inputPeaks_.reset();
    outputPeaks_.reset();
    inputGains_.reset();
    outputGains_.reset();
    inputGainCount_ = outputGainCount_ = 0;
}

void TSFPluginAlgorithm::resetPeaks(bool inputs, bool outputs)
{
    if (inputs && inputPeaks_)
        for (int c = 0; c < inputs_; ++c)
            inputPeaks_[std::size_t(c)].store(0.0f, std::memory_order_relaxed);
    if (outputs && outputPeaks_)
        for (int c = 0; c < outputs_; ++c)
            outputPeaks_[std::size_t(c)].store(0.0f, std::memory_order_relaxed);
    // The flag covers both sides, so resetting either one clears it; the next metered block sets
    // it again.
    meterUpdated_.store(false, std::memory_order_relaxed);
}

float TSFPluginAlgorithm::getInputPeak(int channel) const
{
    if (!inputPeaks_ || channel < 0 || channel >= inputs_)
        return 0.0f;
    return inputPeaks_[std::size_t(channel)].load(std::memory_order_relaxed);
}

float TSFPluginAlgorithm::getOutputPeak(int channel) const
{
    if (!outputPeaks_ || channel < 0 || channel >= outputs_)
        return 0.0f;
    return outputPeaks_[std::size_t(channel)].load(std::memory_order_relaxed);
}

// For example, going from two channels at 0.5 and 0.25 to four gives 0.5, 0.25, 1 and 1. Gains of
// dropped channels are lost, so going back up starts those at unity. On the first call `gains` is
// null and every channel gets 1.
void TSFPluginAlgorithm::resizeGains(std::unique_ptr<std::atomic<float>[]>& gains, int oldSize,
                                     int size)
{
    // New channels start at unity; the gains set so far are kept.
    std::unique_ptr<std::atomic<float>[]> resized(new std::atomic<float>[std::size_t(std::max(size, 1))]);
    for (int c = 0; c < size; ++c)
        resized[std::size_t(c)].store(c < oldSize && gains ? gains[std::size_t(c)].load() : 1.0f,
                                      std::memory_order_relaxed);
    gains = std::move(resized);
}

void TSFPluginAlgorithm::setGains(std::atomic<float>* gains, int size, std::atomic<bool>& on,
                                  const float* values, int count, bool inDecibels)
{
    if (!values || !gains)
        return;
    const int n = std::min(count, size);
    bool anyOn = false;
    for (int c = 0; c < n; ++c)
    {
        // In decibels, -20 gives 0.1 and 0 gives exactly 1, so a call with only 0 dB values leaves
        // the stage off.
        const float gain =
            inDecibels ? float(std::pow(10.0, double(values[c]) * 0.05)) : values[c];
        gains[std::size_t(c)].store(gain, std::memory_order_relaxed);
        anyOn = anyOn || gain != 1.0f;
    }
    on.store(anyOn, std::memory_order_relaxed);
}

void TSFPluginAlgorithm::setInputGains(const float* values, int count, bool inDecibels)
{
    setGains(inputGains_.get(), inputGainCount_, inputGainOn_, values, count, inDecibels);
}

void TSFPluginAlgorithm::setOutputGains(const float* values, int count, bool inDecibels)
{
    setGains(outputGains_.get(), outputGainCount_, outputGainOn_, values, count, inDecibels);
}

// Accumulates through the internal buffers because `processReplacing` overwrites its outputs. With
// a block size of 256, 600 frames run as pieces of 256, 256 and 88. The input gain still works in
// place on the caller's input buffers, as only pointers to them are passed on.
void TSFPluginAlgorithm::process(float** inputs, float** outputs, int frames)
{
    // A block size of 0 must be turned away here, because the loop below advances by it and would
    // never end.
    if (!outputs || blockSize_ <= 0 || int(outputPointers_.size()) < outputs_)
        return;
    for (int start = 0; start < frames; start += blockSize_)
    {
        const int n = std::min(blockSize_, frames - start);
        for (int c = 0; c < inputs_; ++c)
            inputScratch_[std::size_t(c)] = inputs && inputs[c] ? inputs[c] + start : nullptr;
        // Set again for each piece, because `processReplacing` is virtual and receives the array
        // as writable pointers.
        for (int c = 0; c < outputs_; ++c)
            outputScratch_[std::size_t(c)] = outputPointers_[std::size_t(c)];
        processReplacing(inputScratch_.data(), outputScratch_.data(), n);
        for (int c = 0; c < outputs_; ++c)
        {
            if (!outputs[c])
                continue;
            float* target = outputs[c] + start;
            const float* source = outputPointers_[std::size_t(c)];
            for (int i = 0; i < n; ++i)
                target[i] += source[i];
        }
    }
}

// The input stage comes first so that the DSP hears the gained signal, and it changes the caller's
// input buffers. Peaks are measured after the gain on both sides.
void TSFPluginAlgorithm::processReplacing(float** inputs, float** outputs, int frames)
{
    if (frames <= 0)
        return;
    if (inputs && inputPeaks_)
        levelStage(inputs, inputs_, frames, inputGains_.get(), inputGainOn_.load(std::memory_order_relaxed),
                   inputPeaks_.get());
    processAudio(inputs, outputs, frames);
    if (outputs && outputPeaks_)
        levelStage(outputs, outputs_, frames, outputGains_.get(),
                   outputGainOn_.load(std::memory_order_relaxed), outputPeaks_.get());
}

// Reads the two switches once so that one block is treated alike throughout, then picks the loop
// that does only what is needed. Null channels are skipped. Peaks accumulate in locals and are
// written back once per channel, which keeps atomic accesses out of the sample loops.
void TSFPluginAlgorithm::levelStage(float** channels, int count, int frames,
                                    const std::atomic<float>* gainWords, bool gainOn,
                                    std::atomic<float>* peaks)
{
    const bool meteringOn = meteringOn_.load(std::memory_order_relaxed);
    if (!meteringOn && !gainOn)
        return;
    // Each channel's gain is read once a block.
    const auto gains = [gainWords](int c)
    { return gainWords ? gainWords[std::size_t(c)].load(std::memory_order_relaxed) : 1.0f; };
    const auto mono = [&](int c)
    {
        // With metering off the gain must be on, since the stage has already returned when both
        // are off.
        if (!meteringOn)
        {
            gainMono(channels[c], frames, gains(c));
            return;
        }
        float peak = peaks[c].load(std::memory_order_relaxed);
        if (gainOn)
            gainAndPeakMono(channels[c], frames, gains(c), peak);
        else
            peakMono(channels[c], frames, peak);
        peaks[c].store(peak, std::memory_order_relaxed);
    };
    // Channels in pairs (0-1, 2-3, ...), a last odd channel or a channel whose partner is
    // missing alone.
    for (int c = 0; c < count; c += 2)
    {
        // With three channels, 0 and 1 go as a pair and 2 alone; if channel 0 is null, channel 1
        // is still handled through the mono path.
        float* left = channels[c];
        float* right = c + 1 < count ? channels[c + 1] : nullptr;
        if (!left || !right)
        {
            if (left)
                mono(c);
            if (right)
                mono(c + 1);
        }
        else if (!meteringOn)
            gainStereo(left, right, frames, gains(c), gains(c + 1));
        else
        {
            float peakLeft = peaks[c].load(std::memory_order_relaxed);
            float peakRight = peaks[c + 1].load(std::memory_order_relaxed);
            if (gainOn)
                gainAndPeakStereo(left, right, frames, gains(c), gains(c + 1), peakLeft, peakRight);
            else
                peakStereo(left, right, frames, peakLeft, peakRight);
            peaks[c].store(peakLeft, std::memory_order_relaxed);
            peaks[c + 1].store(peakRight, std::memory_order_relaxed);
        }
    }
    if (meteringOn)
        meterUpdated_.store(true, std::memory_order_relaxed);
}

void TSFPluginAlgorithm::gainMono(float* samples, int frames, float gain)
{
    for (int i = 0; i < frames; ++i)
        samples[i] *= gain;
}

// The peak loops compare four magnitudes at a time (the gain too is applied four at a time).
void TSFPluginAlgorithm::gainAndPeakMono(float* samples, int frames, float gain, float& peak)
{
    using Float4 = stdx::fixed_size_simd<float, 4>;
    Bits4 m = 0;
    int i = 0;
    for (; i + 4 <= frames; i += 4)
    {
        (Float4(samples + i, stdx::element_aligned) * gain)
            .copy_to(samples + i, stdx::element_aligned);
        // The magnitudes are read back from the samples just written, so the peak includes the
        // gain.
        m = stdx::max(m, magnitudeBits4(samples + i));
    }
    // The earlier peak enters here, in the scalar part, which is why the vector maximum can start
    // from 0. For 10 frames the loop above takes 8 and this one the last 2.
    std::uint32_t m0 = magnitudeBits(peak);
    for (; i < frames; ++i)
    {
        samples[i] *= gain;
        m0 = std::max(m0, magnitudeBits(samples[i]));
    }
    // The sign bits are cleared, so the signed maximum is never negative and the cast keeps its
    // value.
    raisePeak(peak, std::max(m0, std::uint32_t(stdx::hmax(m))));
}

// Works in steps of 8, then 4, then 1: 15 frames take one step of 8, one of 4 and three single
// samples. The result is the same as comparing sample by sample, because a maximum doesn't depend
// on the order.
void TSFPluginAlgorithm::peakMono(const float* samples, int frames, float& peak)
{
    // Two accumulators, so that consecutive comparisons do not wait on each other.
    Bits4 m = 0, n = 0;
    int i = 0;
    for (; i + 8 <= frames; i += 8)
    {
        m = stdx::max(m, magnitudeBits4(samples + i));
        n = stdx::max(n, magnitudeBits4(samples + i + 4));
    }
    m = stdx::max(m, n);
    for (; i + 4 <= frames; i += 4)
        m = stdx::max(m, magnitudeBits4(samples + i));
    std::uint32_t m0 = magnitudeBits(peak);
    for (; i < frames; ++i)
        m0 = std::max(m0, magnitudeBits(samples[i]));
    raisePeak(peak, std::max(m0, std::uint32_t(stdx::hmax(m))));
}

void TSFPluginAlgorithm::gainStereo(float* left, float* right, int frames, float gainLeft,
                                    float gainRight)
{
    gainMono(left, frames, gainLeft);
    gainMono(right, frames, gainRight);
}

void TSFPluginAlgorithm::gainAndPeakStereo(float* left, float* right, int frames, float gainLeft,
                                           float gainRight, float& peakLeft, float& peakRight)
{
    gainAndPeakMono(left, frames, gainLeft, peakLeft);
    gainAndPeakMono(right, frames, gainRight, peakRight);
}

void TSFPluginAlgorithm::peakStereo(const float* left, const float* right, int frames,
                                    float& peakLeft, float& peakRight)
{
    peakMono(left, frames, peakLeft);
    peakMono(right, frames, peakRight);
}

void TSFPluginAlgorithm::processAudio(float** inputs, float** outputs, int frames)
{
    passThrough(inputs, outputs, frames);
}

// `source` carries over from one output to the next, so one input with two outputs feeds both, and
// two inputs with three outputs send input 1 to outputs 1 and 2. With no inputs, or where the
// current input is null, the output keeps what it held.
void TSFPluginAlgorithm::passThrough(float** inputs, float** outputs, int frames) const
{
    if (!outputs)
        return;
    const float* source = nullptr;
    for (int c = 0; c < outputs_; ++c)
    {
        if (inputs && c < inputs_)
            source = inputs[c];
        // When host and effect share one buffer for input and output the data is already in place,
        // and `memcpy` must not be given overlapping ranges.
        if (outputs[c] && source && source != outputs[c])
            std::memcpy(outputs[c], source, std::size_t(frames) * sizeof(float));
    }
}

} // namespace Tessera
