// Renders a fixed stereo noise through every factory program of the effect and writes the
// raw output, so that two builds can be compared sample by sample after a change meant to
// keep the sound:
//   resonaut_render write FILE        10 s of noise, 48 kHz, blocks of 512, per program
//   resonaut_render compare OLD NEW   per program: largest difference, peak, their ratio
// The file is the programs' outputs one after another, left then right, as native floats.

#include "platform/vst2/pluginterfaces/vst2.x/aeffectx.h"
#include "resonaut/ResonautFactoryPrograms.h"
#include "resonaut/ResonautPlugin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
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
constexpr int frames = 10 * sampleRate;
constexpr std::size_t programFloats = 2 * std::size_t(frames);

VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    if (opcode == audioMasterVersion)
        return 2400;
    if (opcode == audioMasterGetSampleRate)
        return sampleRate;
    return 0;
}

/** Left and right output of one program, one after the other. */
bool renderProgram(int program, const std::vector<float>& noise, float* out)
{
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
            inLeft[std::size_t(i)] = noise[2 * std::size_t(start + i)];
            inRight[std::size_t(i)] = noise[2 * std::size_t(start + i) + 1];
        }
        float* outputs[2] = {out + start, out + frames + start};
        effect->processReplacing(effect, inputs, outputs, n);
    }
    effect->dispatcher(effect, effMainsChanged, 0, 0, nullptr, 0.0f);
    return true;
}

int write(const char* path)
{
    std::vector<float> noise(2 * std::size_t(frames));
    std::mt19937 random(7);
    std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
    for (float& x : noise)
        x = uniform(random);
    std::vector<float> out(programFloats);
    std::ofstream file(path, std::ios::binary);
    for (int program = 0; program < ResonautFactoryPrograms::programCount; ++program)
    {
        if (!renderProgram(program, noise, out.data()))
        {
            std::fprintf(stderr, "program %d did not initialise\n", program);
            return 1;
        }
        file.write(reinterpret_cast<const char*>(out.data()),
                   std::streamsize(out.size() * sizeof(float)));
    }
    return file ? 0 : 1;
}

std::vector<float> load(const char* path)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    std::vector<float> data(std::size_t(file.tellg()) / sizeof(float));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(data.data()), std::streamsize(data.size() * sizeof(float)));
    return data;
}

int compare(const char* oldPath, const char* newPath)
{
    const std::vector<float> a = load(oldPath);
    const std::vector<float> b = load(newPath);
    const std::size_t expected = programFloats * ResonautFactoryPrograms::programCount;
    if (a.size() != expected || b.size() != expected)
    {
        std::fprintf(stderr, "the files do not hold %zu floats\n", expected);
        return 1;
    }
    double worst = 0.0;
    const auto& rows = ResonautFactoryPrograms::rows();
    for (int program = 0; program < ResonautFactoryPrograms::programCount; ++program)
    {
        double difference = 0.0, peak = 0.0;
        std::size_t identical = 0;
        for (std::size_t i = programFloats * std::size_t(program), end = i + programFloats; i < end;
             ++i)
        {
            difference = std::max(difference, std::fabs(double(a[i]) - double(b[i])));
            peak = std::max(peak, std::fabs(double(a[i])));
            identical += std::memcmp(&a[i], &b[i], sizeof(float)) == 0;
        }
        const double relative = peak > 0.0 ? difference / peak : difference;
        worst = std::max(worst, relative);
        std::printf("%2d %-24s max diff %.3g  peak %.3g  relative %.3g  identical %.1f%%\n",
                    program, rows[std::size_t(program)].name, difference, peak, relative,
                    100.0 * double(identical) / double(programFloats));
    }
    std::printf("largest relative difference %.3g\n", worst);
    return 0;
}

} // namespace
} // namespace Tessera

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "write" && argc == 3)
        return Tessera::write(argv[2]);
    if (mode == "compare" && argc == 4)
        return Tessera::compare(argv[2], argv[3]);
    std::fprintf(stderr, "usage: resonaut_render write FILE | compare OLD NEW\n");
    return 2;
}
