// The engine's audio callback per block (48 kHz, 256 samples) with the rack's
// processor player as its effect stage, as MyAudioManager runs it: the rack's
// empty graph and the demo's effect (effect/default.efx of the demo program
// folder: input -> Resonaut -> output). Music, listen-only audio and the virtual
// microphone stream through the link's rings meanwhile. One block is 5333 us
// of audio.

#include "engine/EngineMixer.h"
#include "engine/VAD.h"
#include "engine/testing/FakeVirtualCardDriver.h"
#include "rack/EffectRack.h"
#include "settings/testing/FakeAudioDevice.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
constexpr int n = 256;

/** The effect stage as the manager hands it to the mixer. */
class PlayerEffects final : public sonaro::MixerEffects
{
public:
    explicit PlayerEffects(juce::AudioIODeviceCallback& c) : callback(c) {}
    void process(const float* const* in, float* const* out, int frames) override
    {
        callback.audioDeviceIOCallbackWithContext(in, 2, out, 2, frames, {});
    }

private:
    juce::AudioIODeviceCallback& callback;
};

void callbackBlock(benchmark::State& state, const char* effectFile)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::File demo(SONARO_DEMO_FOLDER);
    sonaro::EffectRack rack(demo.getChildFile("vst"));
    if (effectFile != nullptr && !rack.loadEffect(demo.getChildFile(effectFile)))
    {
        state.SkipWithError("the demo's effect does not load (build the target sonaro_demo)");
        return;
    }
    sonaro::testing::FakeAudioDevice device(48000.0, n, 2, 2);
    rack.processorPlayer().audioDeviceAboutToStart(&device);
    PlayerEffects effects(rack.processorPlayer());

    sonaro::VAD link(std::make_unique<sonaro::FakeVirtualCardDriver>());
    sonaro::EngineMixer mixer(link);
    std::vector<float> inL(n), inR(n), outL(n), outR(n);
    for (int i = 0; i < n; ++i)
        inL[std::size_t(i)] = inR[std::size_t(i)] = 0.3f * float(std::sin(i * 0.0575)); // 440 Hz
    const float* const in[2] = {inL.data(), inR.data()};
    float* const out[2] = {outL.data(), outR.data()};
    std::vector<std::int32_t> music(2 * n, 1 << 28), sink(2 * n);
    for (auto _ : state)
    {
        link.musicRing().append(music.data(), music.size() * 4);
        link.listenOnlyRing().append(music.data(), music.size() * 4);
        mixer.process(in, out, n, &effects);
        link.micRing().take(sink.data(), sink.size() * 4);
        benchmark::DoNotOptimize(outL.data());
    }
    rack.processorPlayer().audioDeviceStopped();
}

void BM_EngineCallbackEmptyGraph(benchmark::State& state)
{
    callbackBlock(state, nullptr);
}
BENCHMARK(BM_EngineCallbackEmptyGraph)->Unit(benchmark::kMicrosecond);

void BM_EngineCallbackDemoEffect(benchmark::State& state)
{
    callbackBlock(state, "effect/default.efx");
}
BENCHMARK(BM_EngineCallbackDemoEffect)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
