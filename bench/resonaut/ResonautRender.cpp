// Renders every factory program of the effect for two fixed signals and keeps what a later
// build must reproduce, so that a change meant to keep the sound can be checked:
//   resonaut_render write FILE [STRIDE]   render and write FILE (every STRIDE-th frame)
//   resonaut_render compare OLD [NEW]     check NEW (or the current build) against OLD
// Each program hears 10 s of uniform noise and 10 s of a logarithmic sine sweep (20 Hz to
// 20 kHz), 48 kHz stereo in blocks of 512, each from a fresh instance.
//
// What a file keeps per program and signal: whether tiny differences grow in that program
// (its output moved by more than -100 dBFS after a -120 dBFS nudge of one input sample:
// self-oscillation), the third-octave band levels of the whole render, and every STRIDE-th
// frame of both channels as native floats. STRIDE 1 keeps all of it; the checked-in
// reference keeps every 97th frame (a prime, so the kept frames visit every position in
// the block and every phase of the control rate).
//
// compare passes a program and signal when its kept samples are bit-identical or each
// within -100 dBFS of the old ones; a program marked as growing may instead keep every
// band within 0.2 dB. The exit status is 1 when any of them fails.

#include "platform/vst2/pluginterfaces/vst2.x/aeffectx.h"
#include "resonaut/ResonautFactoryPrograms.h"
#include "resonaut/ResonautPlugin.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace Tessera
{
namespace
{

constexpr int sampleRate = 48000;
constexpr int blockSize = 512;
constexpr int frames = 10 * sampleRate;
constexpr int signalCount = 2;
const char* const signalNames[signalCount] = {"noise", "sweep"};
constexpr std::uint32_t fileMagic = 0x52534e52; // "RNSR"
constexpr std::uint32_t fileVersion = 2;
constexpr int referenceStride = 97;

/** -100 dBFS: the largest difference a kept sample may show. */
constexpr double sampleLimit = 1.0e-5;
/** The largest change of a third-octave band's level where differences grow. */
constexpr double bandLimitDb = 0.2;
/** The nudge that finds growing differences: -120 dBFS on the first left sample. */
constexpr float nudge = 1.0e-6f;

// Third-octave bands with centres 10^(n/10) Hz, 25 Hz to 20 kHz.
constexpr int firstBand = 14;
constexpr int bandCount = 43 - firstBand + 1;

VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    if (opcode == audioMasterVersion)
        return 2400;
    if (opcode == audioMasterGetSampleRate)
        return sampleRate;
    return 0;
}

/** Interleaved stereo input. */
std::vector<float> makeSignal(int kind)
{
    std::vector<float> signal(2 * std::size_t(frames));
    if (kind == 0)
    {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
        for (float& x : signal)
            x = uniform(random);
        return signal;
    }
    // Logarithmic sweep at half scale, the same on both channels, its phase in double.
    const double f0 = 20.0, f1 = 20000.0, duration = double(frames) / sampleRate;
    const double rate = std::log(f1 / f0);
    for (int i = 0; i < frames; ++i)
    {
        const double t = double(i) / sampleRate;
        const double phase =
            2.0 * std::numbers::pi * f0 * duration / rate * (std::exp(t / duration * rate) - 1.0);
        const float x = float(0.5 * std::sin(phase));
        signal[2 * std::size_t(i)] = x;
        signal[2 * std::size_t(i) + 1] = x;
    }
    return signal;
}

/** Left then right output of one program for `input`. */
bool renderProgram(int program, const std::vector<float>& input, std::vector<float>& out)
{
    out.assign(2 * std::size_t(frames), 0.0f);
    auto plugin = std::make_unique<ResonautPlugin>(&hostCallback);
    plugin->setRegistryFactory([]() -> QLRegistry* { return nullptr; });
    if (failed(plugin->initialise()))
        return false;
    AEffect* effect = plugin->getAeffect();
    effect->dispatcher(effect, effSetProgram, 0, program, nullptr, 0.0f);
    effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, float(sampleRate));
    effect->dispatcher(effect, effSetBlockSize, 0, blockSize, nullptr, 0.0f);
    effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);
    std::vector<float> inLeft(blockSize), inRight(blockSize);
    float* inputs[2] = {inLeft.data(), inRight.data()};
    for (int start = 0; start < frames; start += blockSize)
    {
        const int n = std::min(blockSize, frames - start);
        for (int i = 0; i < n; ++i)
        {
            inLeft[std::size_t(i)] = input[2 * std::size_t(start + i)];
            inRight[std::size_t(i)] = input[2 * std::size_t(start + i) + 1];
        }
        float* outputs[2] = {out.data() + start, out.data() + frames + start};
        effect->processReplacing(effect, inputs, outputs, n);
    }
    effect->dispatcher(effect, effMainsChanged, 0, 0, nullptr, 0.0f);
    return true;
}

void fft(std::vector<std::complex<double>>& a)
{
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i)
    {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (std::size_t length = 2; length <= n; length <<= 1)
    {
        const std::complex<double> step = std::polar(1.0, -2.0 * std::numbers::pi / double(length));
        for (std::size_t i = 0; i < n; i += length)
        {
            std::complex<double> w = 1.0;
            for (std::size_t k = 0; k < length / 2; ++k, w *= step)
            {
                const std::complex<double> u = a[i + k], v = a[i + k + length / 2] * w;
                a[i + k] = u + v;
                a[i + k + length / 2] = u - v;
            }
        }
    }
}

/** Levels in dB of the third-octave bands of both channels together: Hann-windowed frames
    of 16384 with half overlap, powers averaged. */
std::vector<double> bandLevels(const std::vector<float>& out)
{
    constexpr std::size_t size = 16384;
    std::vector<double> power(size / 2 + 1, 0.0);
    std::vector<std::complex<double>> buffer(size);
    for (int channel = 0; channel < 2; ++channel)
        for (std::size_t start = 0; start + size <= std::size_t(frames); start += size / 2)
        {
            for (std::size_t i = 0; i < size; ++i)
            {
                const double window =
                    0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / double(size));
                buffer[i] = window * double(out[std::size_t(channel) * frames + start + i]);
            }
            fft(buffer);
            for (std::size_t k = 0; k < power.size(); ++k)
                power[k] += std::norm(buffer[k]);
        }
    std::vector<double> levels(bandCount);
    for (int band = 0; band < bandCount; ++band)
    {
        const double centre = std::pow(10.0, double(firstBand + band) / 10.0);
        const double low = centre * std::pow(10.0, -0.05), high = centre * std::pow(10.0, 0.05);
        double sum = 0.0;
        for (std::size_t k = 0; k < power.size(); ++k)
        {
            const double f = double(k) * sampleRate / double(size);
            if (f >= low && f < high)
                sum += power[k];
        }
        levels[std::size_t(band)] = 10.0 * std::log10(sum + 1e-30);
    }
    return levels;
}

/** What a file keeps of one program's render of one signal. */
struct Take
{
    std::uint32_t grows = 0;
    std::vector<double> bands;
    std::vector<float> kept; // left then right, every stride-th frame
    std::vector<float> whole; // the whole render, only while comparing
};

struct Renders
{
    std::uint32_t stride = referenceStride;
    std::vector<Take> takes; // program-major, then signal
};

std::vector<float> keep(const std::vector<float>& out, std::uint32_t stride)
{
    std::vector<float> kept;
    for (int channel = 0; channel < 2; ++channel)
        for (std::size_t i = 0; i < std::size_t(frames); i += stride)
            kept.push_back(out[std::size_t(channel) * frames + i]);
    return kept;
}

/** Renders every program and signal; `forReference` also measures bands and growth. */
bool renderAll(Renders& renders, bool forReference)
{
    renders.takes.clear();
    std::vector<float> out, nudged;
    for (int program = 0; program < ResonautFactoryPrograms::programCount; ++program)
        for (int kind = 0; kind < signalCount; ++kind)
        {
            std::vector<float> input = makeSignal(kind);
            if (!renderProgram(program, input, out))
            {
                std::fprintf(stderr, "program %d did not initialise\n", program);
                return false;
            }
            Take take;
            take.kept = keep(out, renders.stride);
            if (forReference)
            {
                take.bands = bandLevels(out);
                input[0] += nudge;
                if (!renderProgram(program, input, nudged))
                    return false;
                for (std::size_t i = 0; i < out.size() && !take.grows; ++i)
                    take.grows = std::fabs(double(out[i]) - double(nudged[i])) > sampleLimit;
            }
            else
                take.whole = out;
            renders.takes.push_back(std::move(take));
        }
    return true;
}

template <typename T> void put(std::ofstream& file, const T* data, std::size_t count)
{
    file.write(reinterpret_cast<const char*>(data), std::streamsize(count * sizeof(T)));
}
template <typename T> bool get(std::ifstream& file, T* data, std::size_t count)
{
    return bool(file.read(reinterpret_cast<char*>(data), std::streamsize(count * sizeof(T))));
}

bool save(const Renders& renders, const char* path)
{
    std::ofstream file(path, std::ios::binary);
    const std::uint32_t header[4] = {fileMagic, fileVersion, renders.stride,
                                     std::uint32_t(renders.takes.size())};
    put(file, header, 4);
    for (const Take& take : renders.takes)
    {
        put(file, &take.grows, 1);
        put(file, take.bands.data(), take.bands.size());
        put(file, take.kept.data(), take.kept.size());
    }
    return bool(file);
}

bool load(const char* path, Renders& renders)
{
    std::ifstream file(path, std::ios::binary);
    std::uint32_t header[4] = {};
    if (!get(file, header, 4) || header[0] != fileMagic || header[1] != fileVersion ||
        header[2] == 0 ||
        header[3] != std::uint32_t(ResonautFactoryPrograms::programCount * signalCount))
    {
        std::fprintf(stderr, "%s is not a render file of this version\n", path);
        return false;
    }
    renders.stride = header[2];
    renders.takes.assign(header[3], Take{});
    const std::size_t keptCount = 2 * ((std::size_t(frames) + renders.stride - 1) / renders.stride);
    for (Take& take : renders.takes)
    {
        take.bands.resize(bandCount);
        take.kept.resize(keptCount);
        if (!get(file, &take.grows, 1) || !get(file, take.bands.data(), take.bands.size()) ||
            !get(file, take.kept.data(), take.kept.size()))
        {
            std::fprintf(stderr, "%s is cut short\n", path);
            return false;
        }
    }
    return true;
}

int write(const char* path, std::uint32_t stride)
{
    Renders renders;
    renders.stride = stride;
    if (!renderAll(renders, true))
        return 1;
    return save(renders, path) ? 0 : 1;
}

int compare(const char* oldPath, const char* newPath)
{
    Renders before, after;
    if (!load(oldPath, before))
        return 1;
    after.stride = before.stride;
    if (newPath ? !load(newPath, after) : !renderAll(after, false))
        return 1;
    if (after.stride != before.stride)
    {
        std::fprintf(stderr, "the files keep different frames\n");
        return 1;
    }
    const auto& rows = ResonautFactoryPrograms::rows();
    int failures = 0;
    for (std::size_t t = 0; t < before.takes.size(); ++t)
    {
        const Take &a = before.takes[t], &b = after.takes[t];
        double difference = 0.0;
        std::size_t identical = 0;
        for (std::size_t i = 0; i < a.kept.size(); ++i)
        {
            difference = std::max(difference, std::fabs(double(a.kept[i]) - double(b.kept[i])));
            identical += std::memcmp(&a.kept[i], &b.kept[i], sizeof(float)) == 0;
        }
        const bool samplesKept = difference <= sampleLimit;
        std::string verdict = identical == a.kept.size() ? "bit-identical"
                              : samplesKept              ? "within -100 dBFS"
                                                         : "samples differ";
        bool passed = samplesKept;
        if (!samplesKept && a.grows)
        {
            const std::vector<double> bands = b.whole.empty() ? b.bands : bandLevels(b.whole);
            double worstBand = 0.0;
            for (int band = 0; band < bandCount; ++band)
                worstBand = std::max(worstBand, std::fabs(bands[std::size_t(band)] -
                                                          a.bands[std::size_t(band)]));
            passed = worstBand <= bandLimitDb;
            char text[64];
            std::snprintf(text, sizeof text, "; bands within %.3f dB", worstBand);
            verdict += text;
        }
        failures += !passed;
        const double level = difference > 0.0 ? 20.0 * std::log10(difference) : -999.0;
        std::printf("%2zu %-24s %s  max diff %6.1f dBFS  %s%s%s\n", t / signalCount,
                    rows[t / signalCount].name, signalNames[t % signalCount], level,
                    verdict.c_str(), a.grows ? " (grows)" : "", passed ? "" : "  FAILED");
    }
    std::printf("%d of %zu renders failed\n", failures, before.takes.size());
    return failures == 0 ? 0 : 1;
}

} // namespace
} // namespace Tessera

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "write" && (argc == 3 || argc == 4))
    {
        const long stride = argc == 4 ? std::atol(argv[3]) : Tessera::referenceStride;
        if (stride >= 1)
            return Tessera::write(argv[2], std::uint32_t(stride));
    }
    if (mode == "compare" && (argc == 3 || argc == 4))
        return Tessera::compare(argv[2], argc == 4 ? argv[3] : nullptr);
    std::fprintf(stderr, "usage: resonaut_render write FILE [STRIDE] | compare OLD [NEW]\n");
    return 2;
}
