// The effect's cost against the simplest resonant filter on Linux: mda RezFilter (Debian's
// mda-lv2), loaded through lilv into this process. For each factory program, 60 s of 48 kHz
// stereo noise in blocks of 512 through the program, then the same through RezFilter at its
// default settings, ROUNDS times alternating; the CPU time of this thread, best of the
// rounds for each, and their ratio per program:
//   resonaut_vs_mda_bench [ROUNDS [PROGRAM...]]      (default 3 rounds, every program)
// Alternating in one run keeps the machine's load alike for both sides of a ratio.

#include "platform/vst2/pluginterfaces/vst2.x/aeffectx.h"
#include "resonaut/ResonautFactoryPrograms.h"
#include "resonaut/ResonautPlugin.h"

#include <lilv/lilv.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <random>
#include <vector>

namespace Tessera
{
namespace
{

constexpr int sampleRate = 48000;
constexpr int blockSize = 512;
// 60 × 48000 is 2,880,000 frames, exactly 5625 blocks of 512, so at these settings no block is cut
// short.
constexpr int frames = 60 * sampleRate;
constexpr const char* rezFilterUri = "http://drobilla.net/plugins/mda/RezFilter";

// Answers the two questions with a fixed value and every other opcode with 0. The rate given here
// matches the one sent later through effSetSampleRate; keep the two equal.
VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    if (opcode == audioMasterVersion)
        return 2400;
    if (opcode == audioMasterGetSampleRate)
        return sampleRate;
    return 0;
}

// Counts only CPU time spent by the calling thread, so waiting and other processes are left out,
// but so is any work done on another thread.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
}

/** A minute of uniform noise at half scale per channel. */
struct Noise
{
    std::vector<float> left = std::vector<float>(frames), right = std::vector<float>(frames);
    // The fixed seed gives the same samples on every run. The member initialisers have already
    // sized both vectors, so the loop can write by index.
    Noise()
    {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
        for (int i = 0; i < frames; ++i)
        {
            left[std::size_t(i)] = uniform(random);
            right[std::size_t(i)] = uniform(random);
        }
    }
};

/** The host's buffers, refilled each block as a host does. */
struct Buffers
{
    // Plugins hold raw pointers into these vectors for a whole run, so they must not be resized
    // after the pointers are taken.
    std::vector<float> inLeft = std::vector<float>(blockSize),
                       inRight = std::vector<float>(blockSize),
                       outLeft = std::vector<float>(blockSize),
                       outRight = std::vector<float>(blockSize);
    // Needs n <= blockSize and start + n <= frames, as nothing is checked here. The 4 is the size
    // of a float in bytes.
    void fill(const Noise& noise, int start, int n)
    {
        std::memcpy(inLeft.data(), noise.left.data() + start, std::size_t(n) * 4);
        std::memcpy(inRight.data(), noise.right.data() + start, std::size_t(n) * 4);
    }
};

/** CPU seconds of one minute through a fresh instance of the effect on `program`. */
double runResonaut(int program, const Noise& noise)
{
    auto plugin = std::make_unique<ResonautPlugin>(&hostCallback);
    plugin->setRegistryFactory([]() -> QLRegistry* { return nullptr; });
    if (failed(plugin->initialise()))
    {
        std::fprintf(stderr, "the effect did not initialise\n");
        std::exit(1);
    }
    AEffect* effect = plugin->getAeffect();
    // The rate travels in the float argument and the block size in the value argument. Both are
    // set before effMainsChanged with 1 switches processing on.
    effect->dispatcher(effect, effSetProgram, 0, program, nullptr, 0.0f);
    effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, float(sampleRate));
    effect->dispatcher(effect, effSetBlockSize, 0, blockSize, nullptr, 0.0f);
    effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);
    Buffers b;
    float* inputs[2] = {b.inLeft.data(), b.inRight.data()};
    float* outputs[2] = {b.outLeft.data(), b.outRight.data()};
    // Creation and set-up stay outside the measured span. The copying in fill is inside it, here
    // and in RezFilter::run alike, so both sides of the ratio carry the same extra cost.
    const double start = threadSeconds();
    for (int at = 0; at < frames; at += blockSize)
    {
        const int n = std::min(blockSize, frames - at);
        b.fill(noise, at, n);
        effect->processReplacing(effect, inputs, outputs, n);
    }
    // Read before switching off, so that shutdown is not counted.
    const double used = threadSeconds() - start;
    effect->dispatcher(effect, effMainsChanged, 0, 0, nullptr, 0.0f);
    return used;
}

/** mda RezFilter through lilv, its control ports at their defaults. */
class RezFilter
{
public:
    RezFilter()
    {
        world = lilv_world_new();
        lilv_world_load_all(world);
        LilvNode* uri = lilv_new_uri(world, rezFilterUri);
        // The result belongs to the world and is not freed separately; it is valid only until
        // lilv_world_free. It is null when no installed bundle has this URI.
        plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uri);
        lilv_node_free(uri);
        if (plugin == nullptr)
        {
            std::fprintf(stderr, "mda RezFilter is not installed (Debian package mda-lv2)\n");
            std::exit(1);
        }
        LilvNode* audio = lilv_new_uri(world, LILV_URI_AUDIO_PORT);
        LilvNode* input = lilv_new_uri(world, LILV_URI_INPUT_PORT);
        const std::uint32_t ports = lilv_plugin_get_num_ports(plugin);
        // One slot per port, audio ports included, so that a port's index is also its index here.
        // The slots of audio ports stay at 0.
        controls.assign(ports, 0.0f);
        std::vector<float> defaults(ports, 0.0f);
        lilv_plugin_get_port_ranges_float(plugin, nullptr, nullptr, defaults.data());
        for (std::uint32_t i = 0; i < ports; ++i)
        {
            const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
            // Ports are visited in index order, so audioIn[0] and audioOut[0] are the
            // lowest-numbered ports of their kind and get the left buffers in run.
            if (lilv_port_is_a(plugin, port, audio))
                (lilv_port_is_a(plugin, port, input) ? audioIn : audioOut).push_back(i);
            else
                controls[i] = defaults[i];
        }
        lilv_node_free(audio);
        lilv_node_free(input);
        if (audioIn.size() != 2 || audioOut.size() != 2)
        {
            std::fprintf(stderr, "mda RezFilter is not stereo here\n");
            std::exit(1);
        }
    }
    ~RezFilter() { lilv_world_free(world); }

    /** CPU seconds of one minute through a fresh instance. */
    double run(const Noise& noise)
    {
        LilvInstance* instance = lilv_plugin_instantiate(plugin, sampleRate, nullptr);
        if (instance == nullptr)
        {
            std::fprintf(stderr, "mda RezFilter did not instantiate\n");
            std::exit(1);
        }
        Buffers b;
        // This first points every port at a single float, audio ports too. The four calls below
        // must follow, since they move the audio ports to full blocks; in the reverse order the
        // plugin would run 512 samples over one float. The addresses hold because controls is not
        // resized after the constructor.
        for (std::uint32_t i = 0; i < controls.size(); ++i)
            lilv_instance_connect_port(instance, i, &controls[i]);
        lilv_instance_connect_port(instance, audioIn[0], b.inLeft.data());
        lilv_instance_connect_port(instance, audioIn[1], b.inRight.data());
        lilv_instance_connect_port(instance, audioOut[0], b.outLeft.data());
        lilv_instance_connect_port(instance, audioOut[1], b.outRight.data());
        lilv_instance_activate(instance);
        const double start = threadSeconds();
        for (int at = 0; at < frames; at += blockSize)
        {
            const int n = std::min(blockSize, frames - at);
            b.fill(noise, at, n);
            // Connections persist between calls, so refilling the same buffers is enough to
            // deliver the next block.
            lilv_instance_run(instance, std::uint32_t(n));
        }
        const double used = threadSeconds() - start;
        lilv_instance_deactivate(instance);
        lilv_instance_free(instance);
        return used;
    }

private:
    LilvWorld* world = nullptr;
    const LilvPlugin* plugin = nullptr;
    std::vector<float> controls;
    std::vector<std::uint32_t> audioIn, audioOut;
};

} // namespace
} // namespace Tessera

int main(int argc, char** argv)
{
    using namespace Tessera;
    // Text that is not a number reads as 0 and is raised to 1, so at least one round always runs
    // and the 1e9 starting values below get replaced.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const Noise noise;
    // Built before any output, so a missing plugin ends the program before time is spent
    // measuring.
    RezFilter mda;
    const auto& rows = ResonautFactoryPrograms::rows();
    std::printf("%-26s %10s %10s %7s   (60 s of 48 kHz stereo noise, CPU s, best of %d)\n",
                "program", "Resonaut", "mda", "ratio", rounds);
    std::vector<int> programs;
    // Numbers outside the range are dropped, and a repeated number is measured again. If none
    // remain, every program is run.
    for (int a = 2; a < argc; ++a)
        if (const int p = std::atoi(argv[a]); p >= 0 && p < ResonautFactoryPrograms::programCount)
            programs.push_back(p);
    if (programs.empty())
        for (int p = 0; p < ResonautFactoryPrograms::programCount; ++p)
            programs.push_back(p);
    double slowest = 0.0;
    for (int program : programs)
    {
        double ours = 1e9, theirs = 1e9;
        for (int round = 0; round < rounds; ++round)
        {
            // Interruptions mostly add time, so the minimum is the steadiest figure. Rounds of
            // 0.50, 0.45 and 0.60 s against 0.30, 0.25 and 0.28 s give 0.45 / 0.25, a ratio of
            // 1.80; the two minima may come from different rounds.
            ours = std::min(ours, runResonaut(program, noise));
            theirs = std::min(theirs, mda.run(noise));
        }
        slowest = std::max(slowest, ours / theirs);
        std::printf("%2d %-23s %10.4f %10.4f %7.2f\n", program, rows[std::size_t(program)].name,
                    ours, theirs, ours / theirs);
        // Shows each row as soon as it is measured, even when the output goes to a pipe or file.
        std::fflush(stdout);
    }
    std::printf("slowest ratio %.2f\n", slowest);
    return 0;
}
