// The voice engine's costs: one mixer block (48 kHz, 256 samples) with no
// effects and with a gain standing in for an effect, one link pass while
// streaming, and the link thread's CPU share idle and streaming.

#include "engine/EngineMixer.h"
#include "engine/VAD.h"
#include "engine/testing/FakeVirtualCardDriver.h"

#include <benchmark/benchmark.h>

#include <pthread.h>
#include <thread>
#include <time.h>
#include <vector>

namespace
{
class Gain final : public sonaro::MixerEffects
{
public:
    void process(const float* const* in, float* const* out, int n) override
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                out[c][i] = 0.5f * in[c][i];
    }
};

std::vector<std::int32_t> musicBlock(int frames)
{
    std::vector<std::int32_t> words;
    for (int j = 0; j < frames; ++j)
    {
        words.push_back(j * 1000);
        words.push_back(-j * 1000);
    }
    return words;
}

void mixerBlock(benchmark::State& state, sonaro::MixerEffects* effects)
{
    constexpr int n = 256;
    sonaro::VAD link(std::make_unique<sonaro::FakeVirtualCardDriver>());
    sonaro::EngineMixer mixer(link);
    std::vector<float> inL(n, 0.1f), inR(n, 0.1f), outL(n), outR(n);
    const float* const in[2] = {inL.data(), inR.data()};
    float* const out[2] = {outL.data(), outR.data()};
    const auto music = musicBlock(n);
    std::vector<std::int32_t> sink(2 * n);
    for (auto _ : state)
    {
        // Music and listen-only audio there, the virtual microphone drained.
        link.musicRing().append(music.data(), music.size() * 4);
        link.listenOnlyRing().append(music.data(), music.size() * 4);
        mixer.process(in, out, n, effects);
        link.micRing().take(sink.data(), sink.size() * 4);
        benchmark::DoNotOptimize(outL.data());
    }
}

void BM_MixerBlockNoEffects(benchmark::State& state)
{
    mixerBlock(state, nullptr);
}
BENCHMARK(BM_MixerBlockNoEffects);

void BM_MixerBlockGainEffect(benchmark::State& state)
{
    Gain gain;
    mixerBlock(state, &gain);
}
BENCHMARK(BM_MixerBlockGainEffect);

// One pass while streaming 10 ms blocks both ways, with both treatments on.
void BM_LinkPassStreaming(benchmark::State& state)
{
    auto owned = std::make_unique<sonaro::FakeVirtualCardDriver>();
    auto* driver = owned.get();
    driver->repeat = true;
    driver->queue(1, 7680, musicBlock(960));
    driver->queue(3, 7680, musicBlock(960));
    sonaro::VAD link(std::move(owned));
    link.openDriver();
    link.prepareRun();
    link.treatments().setVocalCut(state.range(0) != 0);
    link.treatments().setDodge(true);
    const auto mic = musicBlock(480);
    std::vector<std::int32_t> sink(2 * 480);
    for (auto _ : state)
    {
        link.micRing().append(mic.data(), mic.size() * 4);
        link.runPass();
        link.musicRing().take(sink.data(), 3840);
        link.listenOnlyRing().take(sink.data(), 3840);
        state.PauseTiming();
        driver->takeRequests(); // the fake's record, not the link's work
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LinkPassStreaming)->Arg(0)->Arg(1);

double threadSeconds(pthread_t thread)
{
    clockid_t clock;
    timespec t {};
    if (pthread_getcpuclockid(thread, &clock) != 0 || clock_gettime(clock, &t) != 0)
        return 0;
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The link thread's CPU time over one second of wall time, in percent of one
// core: idle (no card) and streaming (a card that always has a block, an audio
// thread taking 256 frames every 5.3 ms).
void BM_LinkThreadShare(benchmark::State& state)
{
    const bool streaming = state.range(0) != 0;
    for (auto _ : state)
    {
        auto owned = std::make_unique<sonaro::FakeVirtualCardDriver>();
        auto* driver = owned.get();
        driver->repeat = true;
        if (streaming)
        {
            driver->queue(1, 7680, musicBlock(960));
            driver->queue(3, 7680, musicBlock(960));
        }
        sonaro::VAD link(std::move(owned));
        link.openDriver();
        link.startThread();
        while (link.getThreadId() == nullptr)
            std::this_thread::yield();
        const auto thread = pthread_t(link.getThreadId());
        const double before = threadSeconds(thread);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        std::vector<std::int32_t> block(2 * 256);
        while (std::chrono::steady_clock::now() < end)
        {
            link.musicRing().take(block.data(), block.size() * 4);
            link.listenOnlyRing().take(block.data(), block.size() * 4);
            if (streaming)
                link.micRing().append(block.data(), block.size() * 4);
            driver->takeRequests();
            std::this_thread::sleep_for(std::chrono::microseconds(5333));
        }
        const double used = threadSeconds(thread) - before;
        link.stop();
        state.counters["cpu_percent"] = 100.0 * used;
    }
}
BENCHMARK(BM_LinkThreadShare)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
