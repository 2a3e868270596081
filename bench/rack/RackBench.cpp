// rack_bench <program folder>
//
// 1. The rack's cost: effect/default.efx (input -> Resonaut -> output) run by
//    the rack's processor player as the engine's device would call it, against
//    the same Resonaut program driven directly by our VST 2 host; 48 kHz,
//    256-sample blocks, rounds interleaved, medians compared.
// 2. Load times of effect/default.efx and of the five-plug-in demo effect.
// 3. A scan of the program's "vst" folder, one child process per file.

#include "rack/ChildProcessScanner.h"
#include "rack/EffectRack.h"
#include "rack/PluginFolderScan.h"
#include "settings/testing/FakeAudioDevice.h"
#include "tools/vsthost/VstHostedPlugin.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
constexpr double rate = 48000.0;
constexpr int block = 256;
constexpr int blocksPerRound = 4000; // about 21 s of audio
constexpr int rounds = 7;
constexpr int gentleProgram = 13; // the program default.efx chooses

// Takes a copy, so the caller's order is kept. The list must not be empty. The odd counts used
// here have a true middle: index 3 of 7 rounds, index 2 of 5 loads.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Writes two sines of different pitch and level. The round number shifts them by one sample each,
// so rounds differ slightly while both sides of one round get identical input.
void fill(std::vector<float>& a, std::vector<float>& b, int round)
{
    for (int i = 0; i < block; ++i)
    {
        a[std::size_t(i)] = 0.3f * std::sin(0.01f * float(i + round));
        b[std::size_t(i)] = 0.2f * std::sin(0.013f * float(i + round));
    }
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: rack_bench <program folder>\n");
        return 64;
    }
    // Declared before the rack and the plug-in, so JUCE is shut down only after they are
    // destroyed.
    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File program(juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]));
    const auto vst = program.getChildFile("vst");
    const auto defaultEffect = program.getChildFile("effect/default.efx");

    sonaro::EffectRack rack(vst);
    if (!rack.loadEffect(defaultEffect))
    {
        std::fprintf(stderr, "rack_bench: cannot load %s\n", defaultEffect.getFullPathName().toRawUTF8());
        return 1;
    }
    sonaro::testing::FakeAudioDevice device(rate, block, 2, 2);
    auto& player = rack.processorPlayer();
    // Gives the player the sample rate and block size, which it needs to prepare the graph before
    // the first callback.
    player.audioDeviceAboutToStart(&device);

    std::string error;
    auto plugin = Tessera::VstHostedPlugin::load(vst.getChildFile("Resonaut.so").getFullPathName().toStdString(),
                                                 {rate, block}, error);
    if (plugin == nullptr)
    {
        std::fprintf(stderr, "rack_bench: %s\n", error.c_str());
        return 1;
    }
    // Chosen by hand because this instance is loaded without the effect file, so both sides run
    // the same program.
    plugin->setProgram(gentleProgram);
    plugin->resume();

    std::vector<float> in0(block), in1(block), out0(block), out1(block);
    const float* ins[] = {in0.data(), in1.data()};
    float* outs[] = {out0.data(), out1.data()};
    // The same buffers as ins, without the const, for the direct host's process call.
    float* directIns[] = {in0.data(), in1.data()};
    std::vector<double> graphTimes, directTimes;
    for (int round = 0; round < rounds; ++round)
    {
        // Filled outside the timed stretch, so making the signal costs neither side anything.
        fill(in0, in1, round);
        auto start = Clock::now();
        for (int i = 0; i < blocksPerRound; ++i)
            player.audioDeviceIOCallbackWithContext(ins, 2, outs, 2, block, {});
        graphTimes.push_back(secondsSince(start));

        // Filled again so that the direct side starts from the same samples, whatever the first
        // half left in the buffers.
        fill(in0, in1, round);
        start = Clock::now();
        for (int i = 0; i < blocksPerRound; ++i)
            plugin->process(directIns, outs, block);
        directTimes.push_back(secondsSince(start));
    }
    player.audioDeviceStopped();
    plugin->suspend();

    // 4000 blocks of 256 samples at 48000 Hz are 21.33 s of audio. A median round of 0.1 s would
    // thus print as about 4.688 ms per second of audio.
    const double audioSeconds = double(blocksPerRound) * block / rate;
    const double graph = median(graphTimes), direct = median(directTimes);
    std::printf("rack graph input->Resonaut->output: %.3f ms per second of audio\n", 1000.0 * graph / audioSeconds);
    std::printf("Resonaut in our VST 2 host:          %.3f ms per second of audio\n", 1000.0 * direct / audioSeconds);
    // A ratio of 1.05 prints as +5.0 %; a negative figure means the graph was faster.
    std::printf("ratio graph / direct:                %.3f (the graph adds %+.1f %%)\n", graph / direct,
                100.0 * (graph / direct - 1.0));

    for (const char* name : {"effect/default.efx", "effect/趣味/五级效果链.efx"})
    {
        const auto file = program.getChildFile(juce::String::fromUTF8(name));
        std::vector<double> times;
        for (int i = 0; i < 5; ++i)
        {
            // A new rack for each load, so no load starts from a rack that already holds the
            // effect. Building it happens before the clock starts, and destroying it after the
            // time is stored.
            sonaro::EffectRack fresh(vst);
            const auto start = Clock::now();
            const bool ok = fresh.loadEffect(file);
            // The time is kept even when the load fails, so after a failure message the median
            // includes failed attempts.
            times.push_back(secondsSince(start));
            if (!ok)
                std::printf("load %s failed\n", name);
        }
        std::printf("load %s: %.1f ms (median of 5)\n", name, 1000.0 * median(times));
    }

    // The scan's log and list go to a new temporary folder, so no earlier results at those paths
    // are picked up and the program folder's own are not the ones passed in.
    const auto scanFolder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                .getNonexistentChildFile("sonaro-rack-bench", "");
    scanFolder.createDirectory();
    juce::KnownPluginList list;
    // Set before the scan starts, since the list hands each file to its scanner during the run.
    list.setCustomScanner(std::make_unique<sonaro::ChildProcessScanner>(program.getChildFile("sonaro-plugin-scan")));
    juce::AudioPluginFormatManager formats;
    formats.addDefaultFormats();
    const auto start = Clock::now();
    sonaro::PluginFolderScan::run(list, *formats.getFormat(0),
                                  {vst, scanFolder.getChildFile("plugin_err.log"),
                                   scanFolder.getChildFile("plugin-list.xml")});
    const double scan = secondsSince(start);
    // Counts the files directly in the folder, plug-ins or not, so the time per file is spread
    // over all of them. With none, the divisor is held at 1.
    const int files = vst.getNumberOfChildFiles(juce::File::findFiles);
    std::printf("scan of vst/ (%d files, %d plug-ins found): %.0f ms, %.0f ms per file\n", files, list.getNumTypes(),
                1000.0 * scan, 1000.0 * scan / juce::jmax(1, files));
    scanFolder.deleteRecursively();
    return 0;
}
