// Per-sample cost of each audio module, of a filter whose cutoff moves every millisecond, and
// of silence against noise (the denormal guard must keep silence as cheap as noise).

#include "synth/SynthEnvelopeFollower.h"
#include "synth/SynthFixValue.h"
#include "synth/SynthLFO2.h"
#include "synth/SynthMultiModeFilter.h"
#include "synth/SynthOverdrive.h"
#include "synth/SynthResFilter.h"
#include "synth/TSFSynthAlgorithm.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>
#include <vector>

namespace Tessera
{
namespace
{

constexpr float sampleRate = 44100.0f;
constexpr int blockSize = 512;

std::vector<float> noise(std::size_t frames, float amplitude = 0.5f)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> uniform(-amplitude, amplitude);
    std::vector<float> samples(frames);
    for (float& x : samples)
        x = uniform(random);
    return samples;
}

/** An algorithm holding one audio module whose inputs are fed by fixed values. */
class Bench
{
public:
    Bench() { algorithm.init(); }

    template <class T> T* make() { return algorithm.createModule<T>(); }

    /** A fixed value feeding `input` of `dest`. */
    SynthFixValue* feed(SynthModule* dest, int input, float value)
    {
        auto* fixed = make<SynthFixValue>();
        fixed->setUp(portUnipolar, value, 1);
        fixed->connect(0, dest->asDest(), input);
        return fixed;
    }

    void start()
    {
        algorithm.setSampleRate(sampleRate);
        algorithm.setBlockSize(blockSize);
        algorithm.resume();
    }

    /** Block starts of every module that wants them, as the algorithm does. */
    void blockStart()
    {
        for (const auto& module : algorithm.modules())
            if (module->wantsBlockStart())
                module->blockStart(blockSize);
    }

    TSFSynthAlgorithm algorithm{nullptr, 0.0f, 1, 1};
};

void runBlocks(benchmark::State& state, Bench& bench, SynthFilter* node,
               const std::vector<float>& source)
{
    std::vector<float> block(blockSize);
    for (auto _ : state)
    {
        std::copy(source.begin(), source.end(), block.begin());
        bench.blockStart();
        node->deliverInput(0, block.data(), blockSize, sampleRate);
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * blockSize);
}

/** The main filter; argument: slope 0, 1, 2 (12, 18, 24 dB per octave). */
void MultiModeFilter(benchmark::State& state)
{
    Bench bench;
    auto* filter = bench.make<SynthMultiModeFilter>();
    bench.feed(filter, 1, 0.6f);
    bench.feed(filter, 2, 0.7f);
    bench.feed(filter, 3, float(state.range(0)) * 0.5f);
    bench.start();
    runBlocks(state, bench, filter, noise(blockSize));
}
BENCHMARK(MultiModeFilter)->Arg(0)->Arg(1)->Arg(2);

void ResFilter(benchmark::State& state)
{
    Bench bench;
    auto* filter = bench.make<SynthResFilter>();
    bench.feed(filter, 1, 0.8f);
    bench.start();
    runBlocks(state, bench, filter, noise(blockSize));
}
BENCHMARK(ResFilter);

/** Argument: 0 hard clipping, 1 soft saturation. */
void Overdrive(benchmark::State& state)
{
    Bench bench;
    auto* overdrive = bench.make<SynthOverdrive>();
    bench.feed(overdrive, SynthOverdrive::inputOverdrive, 0.5f);
    bench.feed(overdrive, SynthOverdrive::inputEnvelopeLevel, 1.0f);
    bench.feed(overdrive, SynthOverdrive::inputLevel, 1.0f);
    bench.feed(overdrive, SynthOverdrive::inputSoftSaturation, float(state.range(0)));
    bench.start();
    runBlocks(state, bench, overdrive, noise(blockSize));
}
BENCHMARK(Overdrive)->Arg(0)->Arg(1);

/** The follower sending to a main filter (12 events per block). */
void EnvelopeFollower(benchmark::State& state)
{
    Bench bench;
    auto* follower = bench.make<SynthEnvelopeFollower>();
    bench.feed(follower, SynthEnvelopeFollower::inputAveraging, 0.5f);
    bench.feed(follower, SynthEnvelopeFollower::inputAttack, 0.2f);
    bench.feed(follower, SynthEnvelopeFollower::inputRelease, 0.5f);
    bench.feed(follower, SynthEnvelopeFollower::inputEnable, 1.0f);
    follower->connect(0, bench.make<SynthMultiModeFilter>(), 6);
    bench.start();
    runBlocks(state, bench, follower, noise(blockSize));
}
BENCHMARK(EnvelopeFollower);

/** The LFO's normal output (one value per millisecond) per sample of the block. */
void LFO(benchmark::State& state)
{
    Bench bench;
    auto* lfo = bench.make<SynthLFO2>();
    bench.feed(lfo, SynthLFO2::inputFrequency, 0.3f);
    lfo->connect(0, bench.make<SynthMultiModeFilter>(), 6);
    bench.start();
    for (auto _ : state)
    {
        bench.blockStart();
        benchmark::DoNotOptimize(lfo->getEvents(0));
    }
    state.SetItemsProcessed(state.iterations() * blockSize);
}
BENCHMARK(LFO);

/** The main filter (24 dB per octave) with its cutoff moved by an LFO event every 43 samples
    (1 ms): each event retargets the glide, which recomputes the coefficients per sample. */
void FilterWithEventEveryMillisecond(benchmark::State& state)
{
    Bench bench;
    auto* filter = bench.make<SynthMultiModeFilter>();
    auto* lfo = bench.make<SynthLFO2>();
    bench.feed(lfo, SynthLFO2::inputFrequency, 0.05f);
    lfo->connect(0, filter, 6);
    bench.feed(filter, 1, 0.5f);
    bench.feed(filter, 2, 0.6f);
    bench.feed(filter, 3, 1.0f);
    // Envelope amount 0, 0.1 or 1: a swing of 0, 0.8 or 8 octaves.
    bench.feed(filter, 5, float(state.range(0)) * 0.1f);
    bench.start();
    runBlocks(state, bench, filter, noise(blockSize));
}
BENCHMARK(FilterWithEventEveryMillisecond)->Arg(0)->Arg(1)->Arg(10);

/** The main filter at high resonance on noise (0), on silence after a burst of noise (1, the
    states decay towards zero) and on exact silence (2). */
void FilterSilenceAgainstNoise(benchmark::State& state)
{
    Bench bench;
    auto* filter = bench.make<SynthMultiModeFilter>();
    bench.feed(filter, 1, 0.3f);
    bench.feed(filter, 2, 0.95f);
    bench.feed(filter, 3, 1.0f);
    bench.start();
    std::vector<float> burst = noise(blockSize);
    filter->deliverInput(0, burst.data(), blockSize, sampleRate);
    const std::vector<float> input =
        state.range(0) == 0 ? noise(blockSize) : std::vector<float>(blockSize, 0.0f);
    if (state.range(0) == 2)
        for (int i = 0; i < 2000; ++i)
        {
            std::vector<float> block(blockSize, 0.0f);
            filter->deliverInput(0, block.data(), blockSize, sampleRate);
        }
    runBlocks(state, bench, filter, input);
}
BENCHMARK(FilterSilenceAgainstNoise)->Arg(0)->Arg(1)->Arg(2);

/** The level stage's gain-and-peak loop as the library has it (four running maxima) ... */
void GainAndPeak(benchmark::State& state)
{
    std::vector<float> block = noise(blockSize);
    float peak = 0.0f;
    for (auto _ : state)
    {
        TSFPluginAlgorithm::gainAndPeakMono(block.data(), blockSize, 1.0001f, peak);
        benchmark::DoNotOptimize(peak);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * blockSize);
}
BENCHMARK(GainAndPeak);

/** ... and with a single running maximum, to see what the four lanes are worth. */
void GainAndPeakOneLane(benchmark::State& state)
{
    std::vector<float> block = noise(blockSize);
    float peak = 0.0f;
    for (auto _ : state)
    {
        std::uint32_t largest = std::bit_cast<std::uint32_t>(peak);
        float* x = block.data();
        for (int i = 0; i < blockSize; ++i)
        {
            x[i] *= 1.0001f;
            largest = std::max(largest, std::bit_cast<std::uint32_t>(x[i]) & 0x7FFFFFFFu);
        }
        peak = std::bit_cast<float>(largest);
        benchmark::DoNotOptimize(peak);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * blockSize);
}
BENCHMARK(GainAndPeakOneLane);

/** The soft saturation loop as the library has it (one sample per step) ... */
void SoftSaturation(benchmark::State& state)
{
    const std::vector<float> source = noise(blockSize, 2.0f);
    std::vector<float> block(blockSize);
    for (auto _ : state)
    {
        std::copy(source.begin(), source.end(), block.begin());
        for (int i = 0; i < blockSize; ++i)
            block[std::size_t(i)] = 0.5f * SynthOverdrive::shape(block[std::size_t(i)], 1.5f, true);
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * blockSize);
}
BENCHMARK(SoftSaturation);

/** ... and four samples per step. */
void SoftSaturationUnrolled(benchmark::State& state)
{
    const std::vector<float> source = noise(blockSize, 2.0f);
    std::vector<float> block(blockSize);
    for (auto _ : state)
    {
        std::copy(source.begin(), source.end(), block.begin());
        float* x = block.data();
        for (int i = 0; i < blockSize; i += 4)
        {
            const float y0 = SynthOverdrive::shape(x[i], 1.5f, true);
            const float y1 = SynthOverdrive::shape(x[i + 1], 1.5f, true);
            const float y2 = SynthOverdrive::shape(x[i + 2], 1.5f, true);
            const float y3 = SynthOverdrive::shape(x[i + 3], 1.5f, true);
            x[i] = 0.5f * y0;
            x[i + 1] = 0.5f * y1;
            x[i + 2] = 0.5f * y2;
            x[i + 3] = 0.5f * y3;
        }
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * blockSize);
}
BENCHMARK(SoftSaturationUnrolled);

} // namespace
} // namespace Tessera
