// sonaro_engine_run: the voice engine from the command line, for the end-to-end
// tests, the demo and the latency benchmark until the engine's page drives it. It
// writes the engine driver's configuration for the given cards (the sound server's
// source as the microphone, its sink as the headphones), opens the engine device
// "SAO" through the driver "DOZERU" beside it, and runs the mixer with the link to
// the virtual sound card's service (snvad_srv) as the program does. The effect
// stage is an effect file through the rack's processor player, or a gain of one
// half without one. An effect that cannot be read, or whose plug-ins cannot all be
// loaded, ends the runner with exit code 3 and a message naming them; --load-only 1
// ends it (0) once the effect is loaded, without opening a device.
//
//   sonaro_engine_run --source NAME --sink NAME [--seconds S] [--preset 1..4]
//                     [--rate 48000|96000] [--effect FILE.efx] [--load-only 0|1] [--report 0|1]
//                     [--monitor 0|1] [--stereo-mix 0|1] [--vocal-cut 0|1] [--dodge 0|1]
//                     [--music V] [--mic V] [--not-mix V] [--monitor-volume V] [--record V]

#include "engine/DriverConfiguration.h"
#include "engine/MyAudioManager.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "platform/SoundCardFilters.h"
#include "rack/EffectRack.h"
#include "rack/PluginPath.h"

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

    manager.closeEngineDevice();
    if (rack != nullptr)
        manager.removeEngineCallback(&rack->processorPlayer());
    else
        manager.removeEngineCallback(&halfGain);
    return 0;
}
