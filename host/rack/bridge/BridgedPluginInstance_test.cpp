/*
 * Runs real test plug-ins through a real bridge process and compares what comes back with a known
 * signal or with JUCE's own VST host in this process. Rig supplies the format, the failures hub
 * and a temporary crash list; load() makes and prepares an instance, run() sends one block through
 * it and expectScaled() checks the gain. Failures are told through the message loop, so a test
 * that expects one has to pump the loop while it waits. The cases cover where plug-ins run, audio,
 * programs and state, crashes, hangs, saving in a rack, and the editor window.
 */
#include "rack/EffectRack.h"
#include "rack/bridge/BridgedPluginInstance.h"
#include "rack/bridge/BridgedVSTFormat.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using sonaro::BridgedPluginInstance;
using sonaro::BridgedVSTFormat;
using sonaro::PluginFailure;
using sonaro::PluginFailures;

// 240 samples at 48000 Hz are 5 ms, so the default wait for the bridge is 2.5 ms a block.
constexpr int blockSize = 240;
constexpr double sampleRate = 48000.0;

juce::File testPlugin(const char* name)
{
    return juce::File(BRIDGE_TEST_PLUGINS).getChildFile(name);
}

// Asks JUCE's VST host in this process, so the result also serves as the reference for what a
// bridged instance says of itself.
juce::PluginDescription describe(const juce::File& file)
{
    juce::VSTPluginFormat vst;
    juce::OwnedArray<juce::PluginDescription> types;
    vst.findAllTypesForFile(types, file.getFullPathName());
    // EXPECT, because ASSERT can only leave a function that returns void. The empty case is
    // handled on the next line instead.
    EXPECT_EQ(types.size(), 1) << file.getFullPathName();
    return types.isEmpty() ? juce::PluginDescription() : *types[0];
}

/** A folder with the crash list, and the failures the rack reports into it. */
struct Rig
{
    // The order of the members matters: the failures are made from the folder and the format is
    // given the failures, so they must be declared in this order.
    juce::TemporaryFile folder;
    std::unique_ptr<PluginFailures> failures;
    std::vector<PluginFailure> told;
    BridgedVSTFormat format;

    Rig()
        : failures(makeFailures(folder)),
          format(juce::File(BRIDGE_PROGRAM_PATH), failures.get())
    {
        // Holds a pointer to this Rig, which therefore has to stay where it was made.
        failures->onFailure = [this](const PluginFailure& f) { told.push_back(f); };
    }
    static std::unique_ptr<PluginFailures> makeFailures(juce::TemporaryFile& folder)
    {
        folder.getFile().createDirectory();
        return std::make_unique<PluginFailures>(folder.getFile().getChildFile("plugin_err.log"));
    }
    // The crash list lies inside the folder, and TemporaryFile's own clean-up does not delete a
    // folder that still has something in it.
    ~Rig() { folder.getFile().deleteRecursively(); }

    // With `patient` false the instance keeps the wait the program uses; the hang test needs that.
    // The cast gives null for a plug-in that runs in this process, which has no such wait to set.
    std::unique_ptr<juce::AudioPluginInstance> load(const char* name, bool patient = true)
    {
        juce::String error;
        auto instance = format.createInstanceFromDescription(describe(testPlugin(name)), sampleRate, blockSize, error);
        EXPECT_NE(instance, nullptr) << error;
        if (instance != nullptr)
            instance->prepareToPlay(sampleRate, blockSize);
        // Half a block is the program's wait; a loaded machine (or a sanitizer) may be
        // slower than that, and these tests are about what comes back, not when.
        if (auto* bridged = dynamic_cast<BridgedPluginInstance*>(instance.get()); bridged != nullptr && patient)
            bridged->setBlockWait(std::chrono::seconds(10));
        return instance;
    }

    /** Runs the message loop until a failure has been told (at most 20 s). */
    bool waitForTold(size_t count)
    {
        const auto until = juce::Time::getMillisecondCounter() + 20000;
        // onFailure is reached from the message loop, so sleeping here instead would leave `told`
        // empty until the time is up.
        while (told.size() < count && juce::Time::getMillisecondCounter() < until)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
        return told.size() >= count;
    }
};

// The two channels differ, a sine up to 0.5 and a line from -0.25 to -0.011, so swapped or doubled
// channels show up as wrong samples.
juce::AudioBuffer<float> ramp()
{
    juce::AudioBuffer<float> buffer(2, blockSize);
    for (int i = 0; i < blockSize; ++i)
    {
        buffer.setSample(0, i, 0.5f * std::sin(0.05f * static_cast<float>(i)));
        buffer.setSample(1, i, -0.25f + 0.001f * static_cast<float>(i));
    }
    return buffer;
}

/** The plug-in's output for the ramp: every sample times `gain`. */
void expectScaled(const juce::AudioBuffer<float>& out, float gain)
{
    // Makes the input afresh, since run() has overwritten its own copy. A failed ASSERT leaves
    // only this helper; the calling test goes on.
    const auto in = ramp();
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_NEAR(out.getSample(c, i), gain * in.getSample(c, i), 1e-6f) << "channel " << c << " sample " << i;
}

juce::AudioBuffer<float> run(juce::AudioPluginInstance& plugin)
{
    auto buffer = ramp();
    juce::MidiBuffer midi;
    // Works in place: the buffer goes in as the ramp and comes out as the plug-in's output, or
    // still as the ramp when the plug-in is passed through.
    plugin.processBlock(buffer, midi);
    return buffer;
}

TEST(BridgedPlugin, ThirdPartyPluginsRunInTheBridgeAndOurOwnInProcess)
{
    Rig rig;
    auto plugin = rig.load("BridgeGain.so");
    ASSERT_NE(dynamic_cast<BridgedPluginInstance*>(plugin.get()), nullptr);
    juce::PluginDescription d;
    plugin->fillInPluginDescription(d);
    EXPECT_EQ(d.pluginFormatName, "VST");
    EXPECT_EQ(d.fileOrIdentifier, testPlugin("BridgeGain.so").getFullPathName());

    // The bridged instance describes itself as JUCE's VST host does here, so plug-in
    // lists and effect files match.
    const auto here = describe(testPlugin("BridgeGain.so"));
    EXPECT_EQ(d.name, here.name);
    EXPECT_EQ(d.uniqueId, here.uniqueId);
    EXPECT_EQ(d.manufacturerName, here.manufacturerName);
    EXPECT_EQ(d.numInputChannels, here.numInputChannels);
    EXPECT_EQ(d.createIdentifierString(), here.createIdentifierString());

    // Only the path differs from the plug-in that was bridged above, so the path alone must bring
    // about the other answer. The file need not exist, as it is never loaded.
    juce::PluginDescription resonaut = describe(testPlugin("BridgeGain.so"));
    resonaut.fileOrIdentifier = "/somewhere/vst/resonaut.so";
    EXPECT_TRUE(rig.format.runsInProcess(resonaut));

    // Naming the file moves the same plug-in into this process, which the failed cast below shows.
    rig.format.setInProcess({"BridgeGain.so"});
    auto inProcess = rig.load("BridgeGain.so");
    ASSERT_NE(inProcess, nullptr);
    EXPECT_EQ(dynamic_cast<BridgedPluginInstance*>(inProcess.get()), nullptr);
}

TEST(BridgedPlugin, AudioComesBackInTheSameBlockWithTheParametersSet)
{
    Rig rig;
    auto plugin = rig.load("BridgeGain.so");
    ASSERT_NE(plugin, nullptr);
    // No latency is reported, and the comparison below is sample for sample, so a block that came
    // back one call late would fail it.
    EXPECT_EQ(plugin->getLatencySamples(), 0);
    // "Unity": gain 0.5 of a 0..2 range.
    expectScaled(run(*plugin), 1.0f);

    auto* gain = plugin->getParameters()[0];
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->getName(32), "Gain");
    // 0.25 of the 0..2 range is a gain of 0.5, which the next block must show.
    gain->setValue(0.25f);
    juce::MemoryBlock flush; // a call: the bridge has handled the change before it answers
    plugin->getStateInformation(flush);
    expectScaled(run(*plugin), 0.5f);

    // The gain of 0.5 stays in force, so inverting gives -0.5 and not -1.
    plugin->getParameters()[1]->setValue(1.0f); // "Invert"
    plugin->getStateInformation(flush);
    expectScaled(run(*plugin), -0.5f);
}

TEST(BridgedPlugin, ProgramsAndStateAreThePluginsOwn)
{
    Rig rig;
    auto bridged = rig.load("BridgeGain.so");
    ASSERT_NE(bridged, nullptr);
    ASSERT_EQ(bridged->getNumPrograms(), 2);
    EXPECT_EQ(bridged->getProgramName(0), "Unity");
    EXPECT_EQ(bridged->getProgramName(1), "Half Inverted");

    bridged->setCurrentProgram(1);
    EXPECT_EQ(bridged->getCurrentProgram(), 1);
    EXPECT_FLOAT_EQ(bridged->getParameters()[0]->getValue(), 0.25f);
    // The parameter is 0.25, so the plain number fallback would read "0.25". "0.50" can only be
    // the plug-in's own text, brought over with the reply to the program change.
    EXPECT_EQ(bridged->getParameters()[0]->getCurrentValueAsText(), "0.50");
    expectScaled(run(*bridged), -0.5f);

    // The same steps in this process with JUCE's own VST host give the same state bytes,
    // so effect files do not depend on where the plug-in ran.
    juce::VSTPluginFormat vst;
    juce::String error;
    auto local = vst.createInstanceFromDescription(describe(testPlugin("BridgeGain.so")), sampleRate, blockSize, error);
    ASSERT_NE(local, nullptr) << error;
    // Program 0 with its gain changed, in both.
    bridged->setCurrentProgram(0);
    bridged->getParameters()[0]->setValue(0.25f);
    // Goes to program 1 and back because the bridged instance did so above. Both then have the
    // same history before the gain is changed, and their state bytes can be compared.
    local->setCurrentProgram(1);
    local->setCurrentProgram(0);
    local->getParameters()[0]->setValue(0.25f);
    juce::MemoryBlock expected, actual;
    local->getStateInformation(expected);
    // This call also waits until the bridge has handled the value posted above, so the bytes
    // include the new gain.
    bridged->getStateInformation(actual);
    EXPECT_GT(actual.getSize(), 0u);
    EXPECT_EQ(actual, expected);

    // Restored from those bytes, the bridged plug-in sounds as the same plug-in restored here.
    auto restored = rig.load("BridgeGain.so");
    ASSERT_NE(restored, nullptr);
    // Shows that a new instance starts at unity, so a difference heard later comes from the
    // restored state.
    expectScaled(run(*restored), 1.0f);
    restored->setStateInformation(actual.getData(), static_cast<int>(actual.getSize()));
    auto localRestored = vst.createInstanceFromDescription(describe(testPlugin("BridgeGain.so")), sampleRate,
                                                           blockSize, error);
    ASSERT_NE(localRestored, nullptr) << error;
    localRestored->prepareToPlay(sampleRate, blockSize);
    localRestored->setStateInformation(expected.getData(), static_cast<int>(expected.getSize()));
    // Compared with an instance restored in this process rather than with fixed numbers, so the
    // test asks only that both hosts do the same.
    EXPECT_EQ(restored->getCurrentProgram(), localRestored->getCurrentProgram());
    for (int p = 0; p < 2; ++p)
        EXPECT_FLOAT_EQ(restored->getParameters()[p]->getValue(), localRestored->getParameters()[p]->getValue());
    const auto heard = run(*restored);
    const auto reference = run(*localRestored);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_FLOAT_EQ(heard.getSample(c, i), reference.getSample(c, i));
    // Sample 10 is 0.5 * sin(0.5), about 0.24. Sample 0 would not do, because the sine starts at 0
    // and stays 0 at any gain.
    EXPECT_NE(heard.getSample(0, 10), ramp().getSample(0, 10)); // the restored state is not the default
}

TEST(BridgedPlugin, APluginThatCrashesInProcessingPassesItsInputThroughAndIsToldOnce)
{
    Rig rig;
    auto first = rig.load("ProcessCrash.so");
    auto second = rig.load("ProcessCrash.so");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The plug-in crashes while it processes, yet the block must come back as it went in: nothing
    // of the broken attempt may reach the buffer.
    expectScaled(run(*first), 1.0f);
    expectScaled(run(*second), 1.0f);
    ASSERT_TRUE(rig.waitForTold(1));
    EXPECT_FALSE(rig.told[0].hung);
    EXPECT_EQ(rig.told[0].name, "ProcessCrash");
    // SIGSEGV; under a sanitizer its handler turns that into an exit code of its own.
    const auto& how = rig.told[0].howItEnded;
    EXPECT_TRUE(how.startsWith("signal 11") || (how.startsWith("exit code ") && how != "exit code 0")) << how;
    EXPECT_TRUE(rig.told[0].message().contains("ProcessCrash"));

    // The second instance's crash is recorded, but the user hears of the file once.
    const auto until = juce::Time::getMillisecondCounter() + 20000;
    // Waits on the recorded failures, not on `told`, which is meant to stay at one and so cannot
    // show that the second crash has arrived.
    while (rig.failures->all().size() < 2 && juce::Time::getMillisecondCounter() < until)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    // Gives a wrongly sent second message time to arrive before the count is checked.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_EQ(rig.failures->all().size(), 2u);
    EXPECT_EQ(rig.told.size(), 1u);
    EXPECT_EQ(static_cast<BridgedPluginInstance&>(*first).health(), BridgedPluginInstance::Health::crashed);
    // By now the health is crashed, so this block takes the early return in processBlock and does
    // not go to the bridge.
    expectScaled(run(*first), 1.0f);

    // The crash list names the file once, as the scan's crash guard does.
    juce::StringArray lines;
    rig.failures->crashList().readLines(lines);
    lines.removeEmptyStrings();
    EXPECT_EQ(lines, juce::StringArray(testPlugin("ProcessCrash.so").getFullPathName()));
}

TEST(BridgedPlugin, APluginThatHangsIsPassedThroughEndedAndToldAsHung)
{
    Rig rig;
    // Not patient: each block gives up after half its time, as in the program.
    auto plugin = rig.load("ProcessHang.so", false);
    ASSERT_NE(plugin, nullptr);
    auto& bridged = static_cast<BridgedPluginInstance&>(*plugin);
    // Shorter than the default second, so that the loop below ends soon.
    bridged.setHangTime(std::chrono::milliseconds(200));
    const auto until = juce::Time::getMillisecondCounter() + 20000;
    int blocks = 0;
    while (bridged.health() == BridgedPluginInstance::Health::running && juce::Time::getMillisecondCounter() < until)
    {
        // Blocks must pass through even before the verdict, while the instance still counts as
        // running.
        expectScaled(run(*plugin), 1.0f);
        ++blocks;
    }
    EXPECT_EQ(bridged.health(), BridgedPluginInstance::Health::hung);
    // More than one block came back before the plug-in counted as hung, so the audio callback did
    // not sit in a single block for the whole hang time.
    EXPECT_GT(blocks, 1);
    ASSERT_TRUE(rig.waitForTold(1));
    EXPECT_TRUE(rig.told[0].hung);
    // Signal 9 is SIGKILL: the bridge did not end by itself but was ended.
    EXPECT_TRUE(rig.told[0].howItEnded.startsWith("signal 9")) << rig.told[0].howItEnded;
    expectScaled(run(*plugin), 1.0f);
}

TEST(BridgedPlugin, APluginThatCrashesWhenItsStateIsSetLeavesTheHostRunning)
{
    Rig rig;
    auto plugin = rig.load("StateCrash.so");
    ASSERT_NE(plugin, nullptr);
    juce::MemoryBlock state;
    plugin->getStateInformation(state);
    // Reading the state has to work first, so that the crash below can be put down to setting it.
    ASSERT_GT(state.getSize(), 0u);
    // The bridge dies during this call, so no reply comes and the parameters keep their values.
    // The call has to return all the same.
    plugin->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    ASSERT_TRUE(rig.waitForTold(1));
    EXPECT_FALSE(rig.told[0].hung);
    EXPECT_EQ(rig.told[0].name, "StateCrash");
    expectScaled(run(*plugin), 1.0f);
    juce::MemoryBlock after;
    plugin->getStateInformation(after);
    // getStateInformation empties its block and then gets no reply, so a dead bridge gives an
    // empty state.
    EXPECT_EQ(after.getSize(), 0u);
}

TEST(BridgedPlugin, AnEffectWithABridgedPluginSavesAndRestoresAsWithOneInProcess)
{
    juce::TemporaryFile program;
    // The rack is given just this folder, so the plug-in is copied into it and the bridge program
    // is linked next to it.
    const auto vst = program.getFile().getChildFile("vst");
    ASSERT_TRUE(vst.createDirectory());
    ASSERT_TRUE(testPlugin("BridgeGain.so").copyFileTo(vst.getChildFile("BridgeGain.so")));
    ASSERT_TRUE(juce::File(BRIDGE_PROGRAM_PATH).createSymbolicLink(program.getFile().getChildFile("sonaro-plugin-bridge"), true));

    std::unique_ptr<juce::XmlElement> xml;
    {
        // The first rack is gone at the end of this scope, so the second has only the XML to
        // restore from.
        sonaro::EffectRack rack(vst);
        rack.graph().graph.setPlayConfigDetails(2, 2, sampleRate, blockSize);
        juce::String error;
        auto node = rack.graph().addPluginNow(describe(vst.getChildFile("BridgeGain.so")), {0.5, 0.5}, error);
        ASSERT_NE(node, nullptr) << error;
        ASSERT_NE(dynamic_cast<BridgedPluginInstance*>(node->getProcessor()), nullptr);
        // Changed from the default of 0.5, so that a plug-in which is merely loaded again without
        // its state fails the check at the end.
        node->getProcessor()->getParameters()[0]->setValue(0.25f);
        xml = rack.graph().createXml();
    }
    ASSERT_NE(xml, nullptr);
    const juce::XmlElement* plugin = nullptr;
    // The graph writes other nodes as FILTER elements too, so the plug-in is picked out by its
    // name.
    for (auto* filter : xml->getChildWithTagNameIterator("FILTER"))
        if (auto* p = filter->getChildByName("PLUGIN"); p != nullptr && p->getStringAttribute("name") == "BridgeGain")
            plugin = p;
    ASSERT_NE(plugin, nullptr) << xml->toString();
    EXPECT_EQ(plugin->getStringAttribute("format"), "VST");

    sonaro::EffectRack again(vst);
    again.graph().restoreFromXml(*xml);
    EXPECT_TRUE(again.graph().getUnavailablePlugins().isEmpty());
    // Without this flag the test would pass if no bridged plug-in came back, as the loop would
    // then check nothing.
    bool found = false;
    for (auto* node : again.graph().graph.getNodes())
        if (auto* bridged = dynamic_cast<BridgedPluginInstance*>(node->getProcessor()))
        {
            found = true;
            EXPECT_FLOAT_EQ(bridged->getParameters()[0]->getValue(), 0.25f);
        }
    EXPECT_TRUE(found);
    program.getFile().deleteRecursively();
}

} // namespace

namespace
{
/** Runs a command and gives its output. */
juce::String outputOf(const juce::StringArray& command)
{
    juce::ChildProcess process;
    // A command that cannot be started gives an empty string, just like one that prints nothing;
    // the skip check below treats both as a missing tool.
    return process.start(command) ? process.readAllProcessOutput() : juce::String();
}

// Needs a display (e.g. an end-to-end test's Xvfb) and xdotool; skipped without them.
TEST(BridgedPlugin, TheEditorOpensAsTheBridgesOwnWindowAndClosesWithTheHostsOne)
{
    const juce::String display = juce::SystemStats::getEnvironmentVariable("DISPLAY", {});
    const juce::File plugin("/usr/lib/vst/MVerb-vst.so");
    if (display.isEmpty() || display.startsWith(":sonaro-unit-tests") || !plugin.existsAsFile()
        || outputOf({"sh", "-c", "command -v xdotool"}).isEmpty())
        GTEST_SKIP() << "needs a display, xdotool and dpf-plugins-vst";

    Rig rig;
    juce::String error;
    // Goes to the format directly because load() looks only in the test plug-ins' folder. The
    // instance is not prepared, since no audio is run here.
    auto instance = rig.format.createInstanceFromDescription(describe(plugin), sampleRate, blockSize, error);
    ASSERT_NE(instance, nullptr) << error;
    ASSERT_NE(dynamic_cast<BridgedPluginInstance*>(instance.get()), nullptr);
    ASSERT_TRUE(instance->hasEditor());

    const auto bridgeWindows = [] {
        return outputOf({"xdotool", "search", "--onlyvisible", "--class", "sonaro-plugin-bridge"}).trim();
    };
    // Polls for up to 20 seconds and runs the message loop between looks. Gives true when the
    // windows end up as asked: some visible for true, none for false.
    const auto waitUntil = [&](bool open) {
        juce::String shown = bridgeWindows();
        for (const auto until = juce::Time::getMillisecondCounter() + 20000;
             shown.isNotEmpty() != open && juce::Time::getMillisecondCounter() < until;)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
            shown = bridgeWindows();
        }
        return shown.isNotEmpty() == open;
    };
    // A window left over from elsewhere would make the check for an open editor pass without the
    // editor.
    ASSERT_TRUE(waitUntil(false)) << "a bridge window is open before the editor was asked for";
    std::unique_ptr<juce::AudioProcessorEditor> stub(instance->createEditor());
    ASSERT_NE(stub, nullptr);
    EXPECT_TRUE(waitUntil(true)) << "no window of the bridge";
    EXPECT_EQ(static_cast<BridgedPluginInstance&>(*instance).health(), BridgedPluginInstance::Health::running);
    // Deleting the stub is what asks the bridge to hide its window; the instance itself stays
    // alive.
    stub.reset();
    EXPECT_TRUE(waitUntil(false)) << "the bridge's window stayed open";
    // Had the bridge crashed, its window would have gone too, so an empty list shows that it
    // closed on request.
    EXPECT_TRUE(rig.told.empty());
}
} // namespace
