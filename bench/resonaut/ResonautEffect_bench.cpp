// 60 s of stereo audio at 48 kHz through each factory program, in blocks of 512, through
// the effect's processReplacing as a host calls it. Counters: "x_realtime" is seconds of
// audio rendered per second of CPU time; "core_share" the share of one core the effect
// needs to keep up in real time (its inverse). Silence must not be slower than noise (the
// filters must stay clear of denormal numbers).

#include "platform/vst2/pluginterfaces/vst2.x/aeffectx.h"
#include "resonaut/ResonautFactoryPrograms.h"
#include "resonaut/ResonautPlugin.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace Tessera
{
namespace
{

constexpr int sampleRate = 48000;
constexpr int blockSize = 512;
constexpr double seconds = 60.0;
constexpr int frames = int(seconds * sampleRate);

VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    if (opcode == audioMasterVersion)
        return 2400;
    if (opcode == audioMasterGetSampleRate)
        return sampleRate;
    return 0; // no time information; pins connected
}

/** One minute of each channel: uniform noise at half scale, or silence. */
struct Signal
{
    std::vector<float> left, right;

    static const Signal& noise()
    {
        static const Signal s = []
        {
            Signal n{std::vector<float>(frames), std::vector<float>(frames)};
            std::mt19937 random(7);
            std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
            for (int i = 0; i < frames; ++i)
            {
                n.left[std::size_t(i)] = uniform(random);
                n.right[std::size_t(i)] = uniform(random);
            }
            return n;
        }();
        return s;
    }
    static const Signal& silence()
    {
        static const Signal s{std::vector<float>(frames), std::vector<float>(frames)};
        return s;
    }
};

void renderProgram(benchmark::State& state, int program, const Signal* signal)
{
    auto plugin = std::make_unique<ResonautPlugin>(&hostCallback);
    plugin->setRegistryFactory([]() -> QLRegistry* { return nullptr; });
    if (failed(plugin->initialise()))
    {
        state.SkipWithError("the effect did not initialise");
        return;
    }
    AEffect* effect = plugin->getAeffect();
    effect->dispatcher(effect, effSetProgram, 0, program, nullptr, 0.0f);
    effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, float(sampleRate));
    effect->dispatcher(effect, effSetBlockSize, 0, blockSize, nullptr, 0.0f);
    effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);

    // The host's buffers: the input is refilled each block (the input level stage works in
    // place on it).
    std::vector<float> inLeft(blockSize), inRight(blockSize), outLeft(blockSize),
        outRight(blockSize);
    float* inputs[2] = {inLeft.data(), inRight.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    for (auto _ : state)
    {
        for (int start = 0; start < frames; start += blockSize)
        {
            const int n = std::min(blockSize, frames - start);
            std::memcpy(inLeft.data(), signal->left.data() + start, std::size_t(n) * 4);
            std::memcpy(inRight.data(), signal->right.data() + start, std::size_t(n) * 4);
            effect->processReplacing(effect, inputs, outputs, n);
            benchmark::DoNotOptimize(outLeft.data());
            benchmark::DoNotOptimize(outRight.data());
        }
        benchmark::ClobberMemory();
    }
    const double audio = seconds * double(state.iterations());
    state.counters["x_realtime"] = benchmark::Counter(audio, benchmark::Counter::kIsRate);
    state.counters["core_share"] =
        benchmark::Counter(audio, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    effect->dispatcher(effect, effMainsChanged, 0, 0, nullptr, 0.0f);
}

void registerAll()
{
    const auto& rows = ResonautFactoryPrograms::rows();
    for (int program = 0; program < ResonautFactoryPrograms::programCount; ++program)
        for (const auto& [kind, signal] :
             {std::pair{"noise", &Signal::noise()}, std::pair{"silence", &Signal::silence()}})
        {
            std::string name = "Resonaut60s/" + std::to_string(program) + " " +
                               rows[std::size_t(program)].name + "/" + kind;
            benchmark::RegisterBenchmark(name.c_str(), renderProgram, program, signal)
                ->Unit(benchmark::kMillisecond);
        }
}

} // namespace
} // namespace Tessera

int main(int argc, char** argv)
{
    Tessera::registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
