#pragma once

#include "shell/TSFAudioEffectX.h"
#include "synth/TSFPluginAlgorithm.h"

#include <string>
#include <vector>

namespace Tessera::testing
{

/** Parameters of the test effect, one of each storage class. */
namespace ShellTestParameter
{
constexpr int gain = 0;   ///< host, -24..12 dB, "%+2.1f": the algorithm's output gain
constexpr int mode = 1;   ///< host, integer 0..2
constexpr int smooth = 2; ///< host, 0..1, deferred hand-off
constexpr int width = 3;  ///< internal, global (bank chunks only), 0..2
constexpr int meter = 4;  ///< internal preference float, 0..1
constexpr int amount = 5; ///< internal preference bytes, integer 0..100
constexpr int hostCount = 3;
constexpr int programCount = 3;
} // namespace ShellTestParameter

/** Copies input to output through the output gain of the gain parameter and records
    every parameterChanged call. */
class ShellTestAlgorithm : public TSFPluginAlgorithm
{
public:
    ShellTestAlgorithm(TSFAudioEffectX* effect, float sampleRate);

    void parameterChanged(int index, TSFVstPreset* program, int flag) override;
    void resume() override;
    void suspend() override;

    std::vector<int> changes;
    int resumes = 0;
    int suspends = 0;
};

/** A small effect on the framework class: programs "Init", "Loud", "Quiet" over the
    parameters above, the layout of the embedded configuration. */
class ShellTestEffect : public TSFAudioEffectX
{
public:
    explicit ShellTestEffect(audioMasterCallback audioMaster);
    ~ShellTestEffect() override;

    /** Set before initialise: the registry file and whether setUp fails. */
    void useRegistryFile(const std::string& path);
    bool failSetUp = false;

    ShellTestAlgorithm& testAlgorithm() const;

protected:
    CommonResult setUp() override;
};

} // namespace Tessera::testing
