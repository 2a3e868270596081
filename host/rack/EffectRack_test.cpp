/*
 * Runs the rack end to end with a real plug-in. A fixture writes an effect file through one rack,
 * and each test loads it into a fresh one, so saving and loading are both exercised. One test
 * checks that a foreign plug-in path is resolved; the other compares the rack's audio with that of
 * a separate VST host, sample for sample.
 */
#include "rack/EffectRack.h"
#include "rack/PluginProgram.h"
#include "settings/testing/FakeAudioDevice.h"
#include "tools/vsthost/VstHostedPlugin.h"
#include "tools/vsthost/VstOfflineRenderer.h"

#include <gtest/gtest.h>

#include <random>

using NodeID = juce::AudioProcessorGraph::NodeID;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;
/** "Stereo Hi Pass": no drive, a free-running LFO, so no tempo plays a part. */
constexpr int gentleProgram = 13;

/** Two seconds of a voice-like test signal: a gliding tone with noise, different per channel. */
Tessera::WavAudio testSignal()
{
    Tessera::WavAudio audio;
    audio.sampleRate = std::uint32_t(rate);
    audio.channels.assign(2, std::vector<float>(std::size_t(rate * 2)));
    // The fixed seed repeats the same noise on every run.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-0.05f, 0.05f);
    double phase = 0.0;
    for (std::size_t i = 0; i < audio.frames(); ++i)
    {
        // The phase is accumulated step by step, so the glide from 150 Hz to about 950 Hz after
        // two seconds has no jumps. With the noise, the peak stays within 0.45.
        phase += juce::MathConstants<double>::twoPi * (150.0 + 400.0 * double(i) / rate) / rate;
        audio.channels[0][i] = float(0.4 * std::sin(phase)) + noise(random);
        audio.channels[1][i] = float(0.3 * std::sin(phase * 1.5)) + noise(random);
    }
    return audio;
}

class EffectRackTest : public testing::Test
{
protected:
    // Lays out a small program folder: the plug-in goes into its "vst" sub-folder. No bridge
    // program is put there, so the rack falls back to the one beside the test executable.
    EffectRackTest()
    {
        pluginFolder.createDirectory();
        juce::File(RESONAUT_PLUGIN_PATH).copyFileTo(pluginFolder.getChildFile("Resonaut.so"));
    }
    ~EffectRackTest() override { folder.deleteRecursively(); }

    juce::PluginDescription resonautDescription(sonaro::EffectRack& rack)
    {
        juce::OwnedArray<juce::PluginDescription> found;
        // Format 0 is the VST format, because the rack registers it before the built-in one.
        rack.formats().getFormat(0)->findAllTypesForFile(found, pluginFolder.getChildFile("Resonaut.so").getFullPathName());
        return found.isEmpty() ? juce::PluginDescription() : *found[0];
    }

    /** Input -> Resonaut on the gentle program -> output, saved as an effect file. */
    juce::File writeDemoEffect(const juce::String& storedPluginPath)
    {
        sonaro::EffectRack rack(pluginFolder);
        auto description = resonautDescription(rack);
        juce::String error;
        auto node = rack.graph().addPluginNow(description, {0.5, 0.5}, error);
        EXPECT_NE(node, nullptr) << error;
        if (node == nullptr)
            return {};
        sonaro::carryProgramInFirstSlot(*node->getProcessor(), gentleProgram);
        for (int channel = 0; channel < 2; ++channel)
        {
            // Node 1 is used as the audio input and node 2 as the output; each channel gets one
            // connection into the plug-in and one out of it.
            rack.graph().graph.addConnection({{NodeID(1), channel}, {node->nodeID, channel}});
            rack.graph().graph.addConnection({{node->nodeID, channel}, {NodeID(2), channel}});
        }
        // The file as a Windows machine would have stored it.
        auto xml = rack.graph().createXml();
        // Filters of other formats keep their stored path; the VST plug-in alone is given the
        // caller's.
        for (auto* filter : xml->getChildWithTagNameIterator("FILTER"))
            if (auto* plugin = filter->getChildByName("PLUGIN"); plugin->getStringAttribute("format") == "VST")
                plugin->setAttribute("file", storedPluginPath);
        rack.graph().restoreFromXml(*xml);
        const auto file = folder.getChildFile("effect.efx");
        EXPECT_TRUE(rack.graph().saveDocument(file).wasOk());
        return file;
    }

    // Must be declared before pluginFolder, which is derived from it. The random name keeps
    // parallel runs apart.
    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getNonexistentChildFile("sonaro-rack-" + juce::Uuid().toString(), "");
    juce::File pluginFolder = folder.getChildFile("vst");
};
} // namespace

TEST_F(EffectRackTest, WindowsPluginPathLoadsTheLinuxBuildFromThePluginFolder)
{
    // Saved on Windows as ...\Resonaut.dll: the rack finds vst/Resonaut.so.
    const auto file = writeDemoEffect("C:\\Program Files\\Sonaro\\vst\\Resonaut.dll");
    sonaro::EffectRack rack(pluginFolder);
    ASSERT_TRUE(rack.loadEffect(file));
    // Input, output and the plug-in. The plug-in was added last, so it is at index 2.
    ASSERT_EQ(rack.graph().graph.getNumNodes(), 3);
    auto* resonaut = rack.graph().graph.getNodes()[2]->getProcessor();
    EXPECT_TRUE(resonaut->getName().contains("Resonaut")) << resonaut->getName();
    // The program name shows that the saved state came back too, not just the plug-in.
    EXPECT_EQ(resonaut->getProgramName(resonaut->getCurrentProgram()), "Stereo Hi Pass");
    // Two channels, each with a connection into the plug-in and one out of it.
    EXPECT_EQ(rack.graph().graph.getConnections().size(), 4u);
}

TEST_F(EffectRackTest, ProcessorPlayerGivesResonautsOwnOutputSampleForSample)
{
    const auto file = writeDemoEffect(pluginFolder.getChildFile("Resonaut.so").getFullPathName());
    const auto input = testSignal();

    // The rack: the player driven as the engine's device would drive it.
    sonaro::EffectRack rack(pluginFolder);
    ASSERT_TRUE(rack.loadEffect(file));
    sonaro::testing::FakeAudioDevice device(rate, blockSize, 2, 2);
    auto& player = rack.processorPlayer();
    // Must precede the callbacks: this is where the player learns the rate and block size and
    // prepares the graph.
    player.audioDeviceAboutToStart(&device);
    std::vector<std::vector<float>> rackOut(2, std::vector<float>(input.frames()));
    std::vector<float> in0(blockSize), in1(blockSize), out0(blockSize), out1(blockSize);
    // Whole blocks only. The 96000 frames make exactly 375 blocks of 256, so no tail is left
    // unrendered and compared as zeros.
    for (std::size_t start = 0; start + blockSize <= input.frames(); start += blockSize)
    {
        std::copy_n(input.channels[0].begin() + std::ptrdiff_t(start), blockSize, in0.begin());
        std::copy_n(input.channels[1].begin() + std::ptrdiff_t(start), blockSize, in1.begin());
        const float* ins[] = {in0.data(), in1.data()};
        float* outs[] = {out0.data(), out1.data()};
        player.audioDeviceIOCallbackWithContext(ins, 2, outs, 2, blockSize, {});
        std::copy(out0.begin(), out0.end(), rackOut[0].begin() + std::ptrdiff_t(start));
        std::copy(out1.begin(), out1.end(), rackOut[1].begin() + std::ptrdiff_t(start));
    }
    // Ends the playback that audioDeviceAboutToStart began, before the fake device goes out of
    // scope.
    player.audioDeviceStopped();

    // Our own VST 2 host on the same program.
    std::string error;
    // Loaded straight from the build's path with the same rate and block size, without rack, graph
    // or bridge.
    auto plugin = Tessera::VstHostedPlugin::load(RESONAUT_PLUGIN_PATH, {rate, blockSize}, error);
    ASSERT_NE(plugin, nullptr) << error;
    // The demo effect carries the program in the first slot: do the same here.
    plugin->setProgram(gentleProgram);
    // The gentle program's values are read first, then written over slot 0. Switching to slot 0
    // before reading would collect that slot's values instead.
    std::vector<float> values;
    for (int i = 0; i < plugin->numParameters(); ++i)
        values.push_back(plugin->parameter(i));
    plugin->setProgram(0);
    for (int i = 0; i < plugin->numParameters(); ++i)
        plugin->setParameter(i, values[std::size_t(i)]);
    Tessera::WavAudio reference;
    ASSERT_TRUE(Tessera::VstOfflineRenderer::render(*plugin, input, blockSize, reference, error)) << error;

    ASSERT_EQ(reference.channels.size(), 2u);
    std::size_t differing = 0;
    float largest = 0.0f;
    for (int c = 0; c < 2; ++c)
        for (std::size_t i = 0; i < input.frames(); ++i)
        {
            // Compared for exact equality, with no tolerance; the largest difference is kept just
            // for the failure message.
            differing += rackOut[std::size_t(c)][i] != reference.channels[std::size_t(c)][i];
            largest = std::max(largest, std::abs(rackOut[std::size_t(c)][i] - reference.channels[std::size_t(c)][i]));
        }
    EXPECT_EQ(differing, 0u) << "largest difference " << largest << "; first samples " << rackOut[0][1] << " "
                             << reference.channels[0][1] << " " << rackOut[0][1000] << " " << reference.channels[0][1000];
    EXPECT_NE(rackOut[0], input.channels[0]); // the effect did something
    // Together with the check above, this rules out a match between two silent or unprocessed
    // signals.
    EXPECT_GT(*std::max_element(rackOut[0].begin(), rackOut[0].end()), 0.01f);
}
