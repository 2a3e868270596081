// sonaro_engine_run: the voice engine from the command line, for the end-to-end
// tests, the demo and the latency benchmark until the engine's page drives it. It
// writes the engine driver's configuration for the given cards (the sound server's
// source as the microphone, its sink as the headphones), opens the engine device
// "SAO" through the driver "DOZERU" beside it, and runs the mixer with the link to
// the virtual sound card's service (snvad_srv) as the program does. The effect
// stage is an effect file through the rack's processor player, or a gain of one
// half without one. An effect that cannot be read, or whose plug-ins cannot all be
// loaded, ends the runner with exit code 3 and a message naming them; --load-only 1
// ends it (0) once the effect is loaded, without opening a device. --plugin FILE.so
// makes the effect of that one plug-in between the input and the output. Third-party
// plug-ins run in the plug-in bridge; --in-process NAME[,NAME] runs those plug-in
// files in this process instead. A plug-in that crashes or hangs while the engine
// runs is named on the output (once), its box passes its input through and the
// runner goes on.
//
//   sonaro_engine_run --source NAME --sink NAME [--seconds S] [--preset 1..4]
//                     [--rate 48000|96000] [--effect FILE.efx] [--load-only 0|1] [--report 0|1]
//                     [--monitor 0|1] [--stereo-mix 0|1] [--vocal-cut 0|1] [--dodge 0|1]
//                     [--plugin FILE.so] [--in-process NAME,NAME] [--music V] [--mic V] [--not-mix V] [--monitor-volume V] [--record V]

#include "engine/DriverConfiguration.h"
#include "engine/MyAudioManager.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "platform/SoundCardFilters.h"
#include "rack/EffectRack.h"
#include "rack/PluginPath.h"
#include "rack/bridge/BridgedPluginInstance.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace
{
class HalfGain final : public juce::AudioIODeviceCallback
{
public:
    void audioDeviceIOCallbackWithContext(const float* const* in, int ins, float* const* out, int outs, int n,
                                          const juce::AudioIODeviceCallbackContext&) override
    {
        for (int c = 0; c < outs; ++c)
            for (int i = 0; i < n; ++i)
                out[c][i] = c < ins ? 0.5f * in[c][i] : 0.0f;
    }
    void audioDeviceAboutToStart(juce::AudioIODevice*) override {}
    void audioDeviceStopped() override {}
};

/** The rack's options of the runner: plug-ins named to run in process, and a
    plug-in that fails while the engine runs named on the output. */
void setUpRack(sonaro::EffectRack& rack, const std::string& inProcess)
{
    if (!inProcess.empty())
    {
        auto names = rack.vstFormat().getInProcess();
        names.addTokens(juce::String(inProcess), ",", "");
        names.removeEmptyStrings();
        rack.vstFormat().setInProcess(names);
    }
    rack.failures().onFailure = [](const sonaro::PluginFailure& failure) {
        std::printf("sonaro_engine_run: the plug-in %s (%s) %s (its bridge: %s); "
                    "its box passes its input through\n",
                    failure.name.toRawUTF8(), failure.file.toRawUTF8(),
                    failure.hung ? "hung and was ended" : "crashed", failure.howItEnded.toRawUTF8());
        std::fflush(stdout);
    };
}

/** An effect of one plug-in between the audio input and output, both channels. */
bool addOnePluginEffect(sonaro::EffectRack& rack, const juce::File& plugin, juce::String& error)
{
    juce::OwnedArray<juce::PluginDescription> types;
    rack.vstFormat().findAllTypesForFile(types, plugin.getFullPathName());
    if (types.isEmpty())
    {
        error = "no VST 2 plug-in in " + plugin.getFullPathName();
        return false;
    }
    auto& graph = rack.graph();
    auto node = graph.addPluginNow(*types[0], {0.5, 0.5}, error);
    if (node == nullptr)
        return false;
    using IO = juce::AudioProcessorGraph::AudioGraphIOProcessor;
    for (auto* other : graph.graph.getNodes())
        if (auto* io = dynamic_cast<IO*>(other->getProcessor()))
            for (int channel = 0; channel < 2; ++channel)
            {
                if (io->getType() == IO::audioInputNode)
                    graph.graph.addConnection({{other->nodeID, channel}, {node->nodeID, channel}});
                else if (io->getType() == IO::audioOutputNode)
                    graph.graph.addConnection({{node->nodeID, channel}, {other->nodeID, channel}});
            }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    std::map<std::string, std::string> options {{"--seconds", "10"}, {"--preset", "1"}, {"--rate", "48000"},
                                                {"--monitor", "1"}, {"--stereo-mix", "1"}, {"--vocal-cut", "0"},
                                                {"--dodge", "0"}, {"--music", "100"}, {"--mic", "100"},
                                                {"--not-mix", "100"}, {"--monitor-volume", "100"},
                                                {"--record", "100"}};
    for (int i = 1; i + 1 < argc; i += 2)
        options[argv[i]] = argv[i + 1];
    if (options["--source"].empty() || options["--sink"].empty())
    {
        std::fprintf(stderr, "usage: sonaro_engine_run --source NAME --sink NAME [options]\n");
        return 2;
    }
    const auto number = [&](const char* key) { return std::atoi(options[key].c_str()); };
    const juce::ScopedJuceInitialiser_GUI juce;

    // The effect first: one that cannot run ends the runner before any device or
    // configuration is touched. Its plug-ins are those of its program folder's "vst",
    // whatever category folder of the effect library it lies in.
    std::unique_ptr<sonaro::EffectRack> rack;
    if (!options["--effect"].empty())
    {
        const juce::File effect(juce::File::getCurrentWorkingDirectory().getChildFile(options["--effect"]));
        auto pluginFolder = sonaro::PluginPath::forEffectFile(effect);
        if (pluginFolder == juce::File())
            pluginFolder = juce::File(juce::String::fromUTF8(sonaro::ProgramFolder::path().c_str())).getChildFile("vst");
        rack = std::make_unique<sonaro::EffectRack>(pluginFolder);
        setUpRack(*rack, options["--in-process"]);
        if (!rack->loadEffect(effect))
        {
            std::fprintf(stderr, "sonaro_engine_run: the effect %s cannot be read\n", effect.getFullPathName().toRawUTF8());
            return 3;
        }
        const auto& missing = rack->graph().getUnavailablePlugins();
        if (!missing.isEmpty())
        {
            std::fprintf(stderr, "sonaro_engine_run: the effect %s needs plug-ins that cannot be loaded from %s: %s\n",
                         effect.getFullPathName().toRawUTF8(), pluginFolder.getFullPathName().toRawUTF8(),
                         missing.joinIntoString(", ").toRawUTF8());
            return 3;
        }
        std::printf("sonaro_engine_run: effect %s ready, plug-ins from %s\n", effect.getFullPathName().toRawUTF8(),
                    pluginFolder.getFullPathName().toRawUTF8());
        std::fflush(stdout);
        if (number("--load-only") != 0)
            return 0;
    }
    else if (!options["--plugin"].empty())
    {
        const juce::File plugin(juce::File::getCurrentWorkingDirectory().getChildFile(options["--plugin"]));
        rack = std::make_unique<sonaro::EffectRack>(plugin.getParentDirectory());
        setUpRack(*rack, options["--in-process"]);
        juce::String error;
        if (!addOnePluginEffect(*rack, plugin, error))
        {
            std::fprintf(stderr, "sonaro_engine_run: the plug-in %s cannot be loaded: %s\n",
                         plugin.getFullPathName().toRawUTF8(), error.toRawUTF8());
            return 3;
        }
        std::printf("sonaro_engine_run: plug-in %s ready%s\n", plugin.getFullPathName().toRawUTF8(),
                    dynamic_cast<sonaro::BridgedPluginInstance*>(rack->graph().graph.getNodes().getLast()->getProcessor())
                            != nullptr
                        ? " in its bridge"
                        : " in this process");
        std::fflush(stdout);
    }

    // The driver's configuration, as the engine's start writes it.
    const std::string program = juce::File("/proc/self/exe").getLinkedTarget().getFullPathName().toStdString();
    const auto cards = sonaro::SoundCardFilters::list();
    const auto registry = sonaro::Registry::forCurrentUser();
    const auto choice = sonaro::DriverConfiguration::write(*registry, cards, program, number("--preset"),
                                                           "pulse:" + options["--sink"],
                                                           "pulse:" + options["--source"]);
    std::printf("sonaro_engine_run: cards %s -> %s\n", choice.recordPath.c_str(), choice.playPath.c_str());

    sonaro::MyAudioManager manager{juce::File(juce::String::fromUTF8(sonaro::ProgramFolder::path().c_str()))};
    manager.setMonitor(number("--monitor") != 0);
    manager.setStereoMix(number("--stereo-mix") != 0);
    manager.setMusicVolume(number("--music"));
    manager.setMicVolume(number("--mic"));
    manager.setNotMixVolume(number("--not-mix"));
    manager.setMonitorVolume(number("--monitor-volume"));
    manager.setRecordVolume(number("--record"));
    manager.setVocalCut(number("--vocal-cut") != 0);
    manager.setDodge(number("--dodge") != 0);
    manager.setSampleRate(number("--rate") == 96000 ? 96000 : 48000);

    HalfGain halfGain;
    if (rack != nullptr)
        manager.addEngineCallback(&rack->processorPlayer());
    else
        manager.addEngineCallback(&halfGain);

    const juce::String error = manager.openEngineDevice(2, 2);
    std::printf("sonaro_engine_run: link %s\n",
                manager.link().isDriverOpen() ? "open" : "not found (music and virtual microphone silent)");
    if (error.isNotEmpty())
    {
        std::printf("sonaro_engine_run: the engine device did not open: %s\n", error.toRawUTF8());
        manager.closeEngineDevice();
        return 1;
    }
    auto* device = manager.getCurrentAudioDevice();
    std::printf("sonaro_engine_run: engine device %s (%s), %d Hz, %d samples\n", device->getName().toRawUTF8(),
                device->getTypeName().toRawUTF8(), juce::roundToInt(device->getCurrentSampleRate()),
                device->getCurrentBufferSizeSamples());
    std::fflush(stdout);

    // With --report 1, the rings' fill once a second (bytes of 32-bit stereo at the engine rate).
    // An effect that hands on samples that are no numbers is named once; the safety
    // stage has made them silent.
    bool toldNonFinite = false;
    for (int second = 0; second < number("--seconds"); ++second)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1000);
        if (const long long bad = manager.takeNonFiniteCount(); bad > 0 && !toldNonFinite)
        {
            std::printf("sonaro_engine_run: the effect put out %lld samples that are not numbers; "
                        "they were made silent\n", bad);
            std::fflush(stdout);
            toldNonFinite = true;
        }
        if (number("--report") != 0)
        {
            std::printf("sonaro_engine_run: rings music %zu, listen-only %zu, virtual microphone %zu bytes\n",
                        manager.link().musicRing().fill(), manager.link().listenOnlyRing().fill(),
                        manager.link().micRing().fill());
            std::fflush(stdout);
        }
    }

    const auto stopping = juce::Time::getMillisecondCounterHiRes();
    manager.closeEngineDevice();
    if (rack != nullptr)
        manager.removeEngineCallback(&rack->processorPlayer());
    else
        manager.removeEngineCallback(&halfGain);
    rack.reset();
    std::printf("sonaro_engine_run: stopped in %d ms\n",
                juce::roundToInt(juce::Time::getMillisecondCounterHiRes() - stopping));
    std::fflush(stdout);
    return 0;
}
