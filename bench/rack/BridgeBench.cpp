// bridge_bench <bridge program> <plug-in.so> [blocks per round]
//
// The plug-in bridge's cost: the same VST 2 plug-in run in this process (JUCE's
// VST host) and through the bridge, at the engine's buffer presets 1 to 4 (240,
// 480, 960 and 1920 samples, 48 kHz, stereo), blocks back to back, rounds
// interleaved, medians compared. Per block: wall time, and CPU time (this
// process's thread, plus the bridge process's for the bridged plug-in), their
// ratio; and the latency the bridge adds, found from an impulse's position in
// the output (the plug-in's own latency is the same on both sides).

#include "rack/bridge/BridgedPluginInstance.h"
#include "rack/bridge/BridgedVSTFormat.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
constexpr double rate = 48000.0;
constexpr int rounds = 5;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

/** CPU time of all threads of another process so far, in nanoseconds' resolution
    (/proc/<pid>/task/<tid>/schedstat, first field). */
double processCpuSeconds(int pid)
{
    if (pid <= 0)
        return 0.0;
    double total = 0.0;
    for (const auto& task : juce::File("/proc/" + juce::String(pid) + "/task")
                                .findChildFiles(juce::File::findDirectories, false))
    {
        std::ifstream stat(task.getChildFile("schedstat").getFullPathName().toStdString());
        double ns = 0.0;
        if (stat >> ns)
            total += ns * 1e-9;
    }
    return total;
}

struct Cost
{
    double wallUs = 0.0, cpuUs = 0.0;
};

Cost runRound(juce::AudioPluginInstance& plugin, int blockSize, int blocks, int bridgePid)
{
    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    const double cpu0 = threadCpuSeconds() + processCpuSeconds(bridgePid);
    const auto wall0 = Clock::now();
    for (int b = 0; b < blocks; ++b)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            buffer.setSample(0, i, 0.3f * std::sin(0.01f * float(i + b)));
            buffer.setSample(1, i, 0.2f * std::sin(0.013f * float(i + b)));
        }
        plugin.processBlock(buffer, midi);
    }
    const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
    const double cpu = threadCpuSeconds() + processCpuSeconds(bridgePid) - cpu0;
    return {1e6 * wall / blocks, 1e6 * cpu / blocks};
}

/** Where an impulse at sample 10 of the first block comes out (the loudest sample), over 8 blocks. */
long impulsePosition(juce::AudioPluginInstance& plugin, int blockSize)
{
    plugin.reset();
    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    long best = -1;
    float loudest = 0.0f;
    for (int b = 0; b < 8; ++b)
    {
        buffer.clear();
        if (b == 0)
            buffer.setSample(0, 10, 1.0f);
        plugin.processBlock(buffer, midi);
        for (int i = 0; i < blockSize; ++i)
            if (std::abs(buffer.getSample(0, i)) > loudest)
            {
                loudest = std::abs(buffer.getSample(0, i));
                best = long(b) * blockSize + i;
            }
    }
    return best;
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: bridge_bench <bridge program> <plug-in.so> [blocks per round]\n");
        return 64;
    }
    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File bridgeProgram(juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]));
    const juce::File pluginFile(juce::File::getCurrentWorkingDirectory().getChildFile(argv[2]));
    const int blocksPerRound = argc > 3 ? std::max(10, std::atoi(argv[3])) : 2000;

    juce::VSTPluginFormat local;
    juce::OwnedArray<juce::PluginDescription> types;
    local.findAllTypesForFile(types, pluginFile.getFullPathName());
    if (types.isEmpty())
    {
        std::fprintf(stderr, "bridge_bench: no VST 2 plug-in in %s\n", pluginFile.getFullPathName().toRawUTF8());
        return 1;
    }
    sonaro::BridgedVSTFormat bridged(bridgeProgram, nullptr);
    bridged.setInProcess({});

    std::printf("bridge_bench: %s, 48 kHz stereo, %d blocks per round, %d rounds, medians\n",
                types[0]->name.toRawUTF8(), blocksPerRound, rounds);
    std::printf("preset  block  in-process us/block (cpu)  bridged us/block (cpu, both processes)  cpu ratio  "
                "added latency\n");
    for (int preset = 1; preset <= 4; ++preset)
    {
        const int blockSize = 240 << (preset - 1);
        juce::String error;
        auto inProcess = local.createInstanceFromDescription(*types[0], rate, blockSize, error);
        auto viaBridge = bridged.createInstanceFromDescription(*types[0], rate, blockSize, error);
        auto* proxy = dynamic_cast<sonaro::BridgedPluginInstance*>(viaBridge.get());
        if (inProcess == nullptr || proxy == nullptr)
        {
            std::fprintf(stderr, "bridge_bench: %s\n", error.toRawUTF8());
            return 1;
        }
        // Scheduling on a loaded machine must not end the measurement as a hang.
        proxy->setHangTime(std::chrono::hours(1));
        inProcess->prepareToPlay(rate, blockSize);
        viaBridge->prepareToPlay(rate, blockSize);

        std::vector<double> localWall, localCpu, bridgeWall, bridgeCpu;
        for (int round = 0; round < rounds; ++round)
        {
            const auto a = runRound(*inProcess, blockSize, blocksPerRound, -1);
            const auto b = runRound(*viaBridge, blockSize, blocksPerRound, proxy->bridgeProcessId());
            localWall.push_back(a.wallUs);
            localCpu.push_back(a.cpuUs);
            bridgeWall.push_back(b.wallUs);
            bridgeCpu.push_back(b.cpuUs);
        }
        const long latency = impulsePosition(*viaBridge, blockSize) - impulsePosition(*inProcess, blockSize);
        std::printf("%6d  %5d  %12.1f (%6.1f)  %20.1f (%6.1f)  %14.2f  %6ld samples%s\n", preset, blockSize,
                    median(localWall), median(localCpu), median(bridgeWall), median(bridgeCpu),
                    median(bridgeCpu) / std::max(1e-9, median(localCpu)), latency,
                    proxy->health() == sonaro::BridgedPluginInstance::Health::running ? "" : " (bridge failed)");
        std::fflush(stdout);
    }
    return 0;
}
