/*
 * Provides a small stereo effect whose algorithm logs the calls it gets, so tests can watch the
 * framework drive a plug-in. setUp applies the layout, describes the parameters, fills the bank
 * and attaches the algorithm last. After that, gain changes reach the output through
 * parameterChanged.
 */
#include "shell/testing/ShellTestEffect.h"

#include "params/TSFParameterFlags.h"
#include "params/TSFStdParameter.h"
#include "registry/QLRegistryNative.h"
#include "shell/TSFEffectLayout.h"

namespace Tessera::testing
{

ShellTestAlgorithm::ShellTestAlgorithm(TSFAudioEffectX* effect, float sampleRate)
    : TSFPluginAlgorithm(effect, sampleRate, 2, 2)
{
}

void ShellTestAlgorithm::parameterChanged(int index, TSFVstPreset* program, int)
{
    // Logged before the filter, so changes also holds indexes that leave the gain alone. Index -1
    // passes the filter like the gain's own index and sets the gain again from the program.
    changes.push_back(index);
    if (!program || (index != -1 && index != ShellTestParameter::gain))
        return;
    if (const TSFParameterBase* gain = program->getParameter(ShellTestParameter::gain))
    {
        const float decibels[2] = {float(gain->getPlain()), float(gain->getPlain())};
        setOutputGains(decibels, 2, true);
    }
}

void ShellTestAlgorithm::resume()
{
    ++resumes;
    TSFPluginAlgorithm::resume();
}

void ShellTestAlgorithm::suspend()
{
    ++suspends;
    TSFPluginAlgorithm::suspend();
}

ShellTestEffect::ShellTestEffect(audioMasterCallback audioMaster) : TSFAudioEffectX(audioMaster)
{
    // Never the user's own store: a test names its file, otherwise there is none.
    setRegistryFactory([]() -> QLRegistry* { return nullptr; });
}

ShellTestEffect::~ShellTestEffect()
{
    // Called here, while this class's part of the object still exists; from the base destructor,
    // overrides in this class would no longer be reached.
    shutDown();
}

void ShellTestEffect::useRegistryFile(const std::string& path)
{
    // The path is captured by value, so the factory doesn't depend on the caller's string staying
    // alive.
    setRegistryFactory([path]() -> QLRegistry* { return QLRegistryNative::create(path); });
}

ShellTestAlgorithm& ShellTestEffect::testAlgorithm() const
{
    // The unchecked cast relies on setUp having attached a ShellTestAlgorithm, so call this only
    // after a successful setUp.
    return static_cast<ShellTestAlgorithm&>(*getAlgorithm());
}

CommonResult ShellTestEffect::setUp()
{
    if (failSetUp)
        return Result::outOfRange;
    TSFEffectLayout defaults;
    defaults.uniqueID = fourCC("QRsn");
    applyLayout(TSFEffectLayout::read(getEmbeddedConfiguration(), defaults));
    setChunkVersions(256, 256, 409);

    using namespace ParameterFlags;
    TSFVstPreset program;
    program.addParameter(std::make_unique<TSFStdParameter<float>>(
        ShellTestParameter::gain, 0.0f, -24.0f, 12.0f, "Gain", "dB", "%+2.1f", "%f", 0));
    program.addParameter(std::make_unique<TSFStdParameter<long>>(ShellTestParameter::mode, 1, 0, 2,
                                                                 "Mode", nullptr, "%d", "%d", 0));
    // The defaults flag needs its namespace here, because the local layout of the same name hides
    // it.
    program.addParameter(std::make_unique<TSFStdParameter<float>>(
        ShellTestParameter::smooth, 0.5f, 0.0f, 1.0f, "Smooth", nullptr, "%4.2f", "%f",
        ParameterFlags::defaults | deferred));
    program.addParameter(std::make_unique<TSFStdParameter<float>>(
        ShellTestParameter::width, 1.0f, 0.0f, 2.0f, "Width", nullptr, "%f", "%f",
        internal | globalStorage));
    program.addParameter(std::make_unique<TSFStdParameter<float>>(
        ShellTestParameter::meter, 0.25f, 0.0f, 1.0f, "Meter", nullptr, "%f", "%f",
        internal | preferenceFloat));
    program.addParameter(std::make_unique<TSFStdParameter<long>>(ShellTestParameter::amount, 10, 0,
                                                                 100, "Amount", nullptr, "%d", "%d",
                                                                 internal | preferenceBytes));

    const struct
    {
        const char* name;
        const char* gain;
        const char* mode;
    } factory[] = {{"Init", "0", "1"}, {"Loud", "+6", "2"}, {"Quiet", "-12", "0"}};
    // One program object is refilled per row, so the rows differ only in gain, mode and name: Loud
    // gets +6 dB and mode 2, while smooth keeps its starting value.
    for (const auto& row : factory)
    {
        program.setFromDisplay(ShellTestParameter::gain, row.gain);
        program.setFromDisplay(ShellTestParameter::mode, row.mode);
        program.setName(row.name);
        getPresetArray().add(program);
    }
    // Works from the bank, so it has to follow the loop that fills it.
    updateCountsFromBank();
    attachAlgorithm(std::make_unique<ShellTestAlgorithm>(this, getSampleRate()), 0);
    return Result::ok;
}

} // namespace Tessera::testing
