// sonaro_engine_run: the voice engine's audio path from the command line, for the
// end-to-end tests and the demo until the engine's page drives it. The microphone
// is a source of the sound server and the headphones a sink, reached with
// low-latency streams; a gain of one half stands in for the effect rack. The link
// thread talks to the virtual sound card's service (snvad_srv) as the program does.
//
//   sonaro_engine_run --source NAME --sink NAME [--seconds S] [--block FRAMES]
//                     [--monitor 0|1] [--stereo-mix 0|1] [--vocal-cut 0|1] [--dodge 0|1]
//                     [--music V] [--mic V] [--not-mix V] [--monitor-volume V] [--record V]

#include "engine/EngineMixer.h"
#include "engine/VAD.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
class HalfGain final : public sonaro::MixerEffects
{
public:
    void process(const float* const* in, float* const* out, int n) override
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                out[c][i] = 0.5f * in[c][i];
    }
};

pa_simple* openStream(pa_stream_direction_t direction, const std::string& device, int blockFrames)
{
    const pa_sample_spec spec {PA_SAMPLE_FLOAT32LE, 48000, 2};
    pa_buffer_attr attr {};
    const auto block = std::uint32_t(blockFrames * 8);
    attr.maxlength = std::uint32_t(-1);
    attr.fragsize = block;
    attr.tlength = 2 * block;
    attr.prebuf = std::uint32_t(-1);
    attr.minreq = std::uint32_t(-1);
    int error = 0;
    pa_simple* stream = pa_simple_new(nullptr, "sonaro engine", direction, device.c_str(),
                                      direction == PA_STREAM_RECORD ? "microphone" : "headphones", &spec,
                                      nullptr, &attr, &error);
    if (stream == nullptr)
        std::fprintf(stderr, "sonaro_engine_run: %s: %s\n", device.c_str(), pa_strerror(error));
    return stream;
}
} // namespace

int main(int argc, char** argv)
{
    std::map<std::string, std::string> options {{"--seconds", "10"}, {"--block", "256"}, {"--monitor", "1"},
                                                {"--stereo-mix", "1"}, {"--vocal-cut", "0"}, {"--dodge", "0"},
                                                {"--music", "100"}, {"--mic", "100"}, {"--not-mix", "100"},
                                                {"--monitor-volume", "100"}, {"--record", "100"}};
    for (int i = 1; i + 1 < argc; i += 2)
        options[argv[i]] = argv[i + 1];
    if (options["--source"].empty() || options["--sink"].empty())
    {
        std::fprintf(stderr, "usage: sonaro_engine_run --source NAME --sink NAME [options]\n");
        return 2;
    }
    const auto number = [&](const char* key) { return std::atoi(options[key].c_str()); };
    const int block = std::max(16, std::min(number("--block"), sonaro::EngineMixer::maxBlockFrames));

    sonaro::VAD link;
    sonaro::EngineMixer mixer(link);
    mixer.setMonitor(number("--monitor") != 0);
    mixer.setStereoMix(number("--stereo-mix") != 0);
    mixer.setMusicVolume(number("--music"));
    mixer.setMicVolume(number("--mic"));
    mixer.setNotMixVolume(number("--not-mix"));
    mixer.setMonitorVolume(number("--monitor-volume"));
    mixer.setRecordVolume(number("--record"));
    link.treatments().setVocalCut(number("--vocal-cut") != 0);
    link.treatments().setDodge(number("--dodge") != 0);

    link.setRate(48000);
    const bool linked = link.openDriver();
    link.startThread();
    std::printf("sonaro_engine_run: link %s\n", linked ? "open" : "not found (music and virtual microphone silent)");
    std::fflush(stdout);

    pa_simple* microphone = openStream(PA_STREAM_RECORD, options["--source"], block);
    pa_simple* headphones = openStream(PA_STREAM_PLAYBACK, options["--sink"], block);
    if (microphone == nullptr || headphones == nullptr)
        return 1;

    std::vector<float> interleaved(std::size_t(block) * 2), in[2], out[2];
    for (int c = 0; c < 2; ++c)
    {
        in[c].resize(std::size_t(block));
        out[c].resize(std::size_t(block));
    }
    HalfGain effects;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(number("--seconds"));
    int error = 0;
    while (std::chrono::steady_clock::now() < end)
    {
        // The microphone's pace is the engine's clock.
        if (pa_simple_read(microphone, interleaved.data(), interleaved.size() * 4, &error) < 0)
            break;
        for (int i = 0; i < block; ++i)
            for (int c = 0; c < 2; ++c)
                in[c][std::size_t(i)] = interleaved[std::size_t(2 * i + c)];
        const float* const inputs[2] = {in[0].data(), in[1].data()};
        float* const outputs[2] = {out[0].data(), out[1].data()};
        mixer.process(inputs, outputs, block, &effects);
        for (int i = 0; i < block; ++i)
            for (int c = 0; c < 2; ++c)
                interleaved[std::size_t(2 * i + c)] = out[c][std::size_t(i)];
        if (pa_simple_write(headphones, interleaved.data(), interleaved.size() * 4, &error) < 0)
            break;
    }
    pa_simple_free(microphone);
    pa_simple_free(headphones);
    link.stop();
    link.closeDriver();
    return 0;
}
