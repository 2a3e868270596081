// The outputs' safety stage per block of stereo at 48 kHz: the guard (non-finite
// samples to silence, the limiter) on a signal within the ceiling and on one it has
// to limit, the offset remover, and the whole stage as the mixer runs it each block
// (the effects' guard and offset remover, the headphones' and the virtual
// microphone's guards).

#include "engine/OffsetRemover.h"
#include "engine/OutputGuard.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
struct Block
{
    explicit Block(int n, float level) : left(std::size_t(n)), right(std::size_t(n))
    {
        for (std::size_t i = 0; i < left.size(); ++i)
        {
            left[i] = level * float(std::sin(0.05 * double(i)));
            right[i] = level * float(std::cos(0.05 * double(i)));
        }
        source[0] = left;
        source[1] = right;
    }
    /** Puts the original samples back (the stage works in place). */
    void refill()
    {
        left = source[0];
        right = source[1];
    }
    std::vector<float> left, right;
    std::vector<float> source[2];
    float* const channels[2] = {left.data(), right.data()};
};

void guardBlock(benchmark::State& state, float level)
{
    const int n = int(state.range(0));
    Block block(n, level);
    sonaro::OutputGuard guard;
    guard.prepare(48000.0);
    // The block is copied back each time (the stage works in place), within the time:
    // two copies of n floats, a small part of it.
    for (auto _ : state)
    {
        block.refill();
        guard.process(block.channels, n);
        benchmark::DoNotOptimize(block.left.data());
    }
}

void BM_GuardWithinTheCeiling(benchmark::State& state) { guardBlock(state, 0.5f); }
void BM_GuardLimiting(benchmark::State& state) { guardBlock(state, 4.0f); }

void BM_OffsetRemover(benchmark::State& state)
{
    const int n = int(state.range(0));
    Block block(n, 0.5f);
    sonaro::OffsetRemover remover;
    remover.prepare(48000.0);
    for (auto _ : state)
    {
        remover.process(block.channels, n);
        benchmark::DoNotOptimize(block.left.data());
    }
}

/** As EngineMixer runs it each block: the effects' guard and offset remover, then
    the headphones' and the virtual microphone's guards. */
void BM_WholeStagePerMixerBlock(benchmark::State& state)
{
    const int n = int(state.range(0));
    Block effects(n, 0.5f), headphones(n, 0.5f), mic(n, 0.5f);
    sonaro::OutputGuard effectGuard, headphonesGuard, micGuard;
    sonaro::OffsetRemover remover;
    for (auto* g : {&effectGuard, &headphonesGuard, &micGuard})
        g->prepare(48000.0);
    remover.prepare(48000.0);
    for (auto _ : state)
    {
        effectGuard.process(effects.channels, n);
        remover.process(effects.channels, n);
        headphonesGuard.process(headphones.channels, n);
        micGuard.process(mic.channels, n);
        benchmark::DoNotOptimize(mic.left.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
} // namespace

// 64 to 1024 frames: the engine's buffer presets lie within.
BENCHMARK(BM_GuardWithinTheCeiling)->Arg(64)->Arg(240)->Arg(1024);
BENCHMARK(BM_GuardLimiting)->Arg(64)->Arg(240)->Arg(1024);
BENCHMARK(BM_OffsetRemover)->Arg(64)->Arg(240)->Arg(1024);
BENCHMARK(BM_WholeStagePerMixerBlock)->Arg(64)->Arg(240)->Arg(1024);

BENCHMARK_MAIN();
