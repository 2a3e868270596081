// The audio thread never waits: the engine's device callback with an effect of the
// rack (Resonaut) and the studio's recorder callback run a few seconds of blocks on a
// thread whose calls of the allocator, of mutexes and of the system are counted (see
// testing/AudioThreadCalls), while the link thread and the recorder's writer thread
// work beside it. The callback locks JUCE takes on every block are allowed one by one:
// the device manager's, the graph's and its nodes' by address, and those private to
// JUCE's classes (player, MIDI collector, VST wrapper) when JUCE's own code takes them
// in a block of the player. Any other lock, and every one taken in our code, is a fault.

#include "engine/MyAudioManager.h"
#include "engine/testing/AudioThreadCalls.h"
#include "engine/testing/FakeVirtualCardDriver.h"
#include "engine/testing/TestEngineDriver.h"
#include "rack/EffectRack.h"
#include "rack/PluginProgram.h"
#include "settings/testing/FakeAudioDevice.h"
#include "studio/AudioRecorder2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <dlfcn.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace
{
using namespace sonaro;
using sonaro::testing::AudioThreadCalls;
using NodeID = juce::AudioProcessorGraph::NodeID;

constexpr int n = engine_test::testDriverBufferSize;

/** Runs body on a thread of its own that counts while body runs, and answers what it counted. */
template <typename Body> AudioThreadCalls::Counts countOnAThread(Body body)
{
    AudioThreadCalls::reset();
    std::thread thread([&] {
        AudioThreadCalls::beginCounting();
        body();
        AudioThreadCalls::endCounting();
    });
    thread.join();
    return AudioThreadCalls::counts();
}

TEST(AudioThreadCalls, CountsALockAnAllocationAndASystemCallOnTheCountingThreadOnly)
{
    if (!AudioThreadCalls::available())
        GTEST_SKIP() << "the sanitizers replace the allocator and the locks themselves";
    std::mutex mutex;
    const auto counted = countOnAThread([&] {
        mutex.lock();
        mutex.unlock();
        int* volatile p = new int(7);
        delete p;
        ::close(-1);
    });
    EXPECT_EQ(counted.locks, 1);
    EXPECT_GE(counted.allocations, 1);
    EXPECT_GE(counted.frees, 1);
    EXPECT_EQ(counted.systemCalls, 1);

    // Not counted: another thread, and a mutex allowed.
    AudioThreadCalls::reset();
    mutex.lock();
    mutex.unlock();
    int* volatile p = new int(7);
    delete p;
    EXPECT_EQ(AudioThreadCalls::counts().total(), 0);
    AudioThreadCalls::allowLock(&mutex);
    EXPECT_EQ(countOnAThread([&] { std::lock_guard guard(mutex); }).locks, 0);
}

class AudioThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!AudioThreadCalls::available())
            GTEST_SKIP() << "the sanitizers replace the allocator and the locks themselves";
        folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                     .getNonexistentChildFile("sonaro-audio-thread-" + juce::Uuid().toString(), "");
        ASSERT_TRUE(folder.getChildFile("vst").createDirectory());
        ASSERT_TRUE(juce::File(SONARO_TEST_DRIVER).copyFileTo(folder.getChildFile("rirUdizo.so")));
        ASSERT_TRUE(juce::File(RESONAUT_PLUGIN_PATH).copyFileTo(folder.getChildFile("vst/Resonaut.so")));
    }

    void TearDown() override { folder.deleteRecursively(); }

    /** Input -> Resonaut on a program with drive and modulation -> output, as the demo's effect. */
    void buildEffect(EffectRack& rack)
    {
        juce::OwnedArray<juce::PluginDescription> found;
        rack.formats().getFormat(0)->findAllTypesForFile(found,
                                                         folder.getChildFile("vst/Resonaut.so").getFullPathName());
        ASSERT_FALSE(found.isEmpty());
        juce::String error;
        auto node = rack.graph().addPluginNow(*found[0], {0.5, 0.5}, error);
        ASSERT_NE(node, nullptr) << error;
        node->getProcessor()->setCurrentProgram(3);
        for (int channel = 0; channel < 2; ++channel)
        {
            rack.graph().graph.addConnection({{NodeID(1), channel}, {node->nodeID, channel}});
            rack.graph().graph.addConnection({{node->nodeID, channel}, {NodeID(2), channel}});
        }
    }

    juce::File folder;
};

TEST_F(AudioThreadTest, EngineWithAnEffectAndTheStudioRecorderNeitherAllocateNorLockNorCallTheSystem)
{
    EffectRack rack(folder.getChildFile("vst"));
    buildEffect(rack);
    if (HasFatalFailure())
        return;

    // The link to a card that has music to give, again and again.
    auto card = std::make_unique<FakeVirtualCardDriver>();
    std::vector<std::int32_t> music(2 * 480);
    for (std::size_t i = 0; i < music.size(); ++i)
        music[i] = std::int32_t(std::sin(double(i) * 0.05) * 2.0e8);
    card->queue(VAD::readMusic, std::int32_t(music.size() * 4), music);
    card->repeat = true;
    MyAudioManager manager(folder, std::move(card), engine_test::testDriverClassId);
    manager.addEngineCallback(&rack.processorPlayer());
    ASSERT_EQ(manager.openEngineDevice(2, 2), "");

    void* driver = dlopen(folder.getChildFile("rirUdizo.so").getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(driver, nullptr);
    const auto pump = reinterpret_cast<engine_test::TestDriverPump>(dlsym(driver, engine_test::testDriverPumpName));
    ASSERT_NE(pump, nullptr);

    // The studio: a take being recorded, its thumbnail fed.
    juce::AudioFormatManager formats;
    juce::AudioThumbnailCache cache {5};
    juce::AudioThumbnail thumbnail {512, formats, cache};
    AudioRecorder2 recorder {thumbnail};
    sonaro::testing::FakeAudioDevice studioDevice(48000.0, n, 2, 2);
    recorder.audioDeviceAboutToStart(&studioDevice);
    ASSERT_TRUE(recorder.start(folder.getChildFile("take.flac")));

    // Three seconds of audio at 48000 frames a second.
    const int blocks = 3 * 48000 / n;
    std::vector<float> inL(n), inR(n), outL(n), outR(n), studioL(n), studioR(n);
    const float* const in[2] = {inL.data(), inR.data()};
    float* const out[2] = {outL.data(), outR.data()};
    float* const studioOut[2] = {studioL.data(), studioR.data()};
    double peak = 0.0;
    AudioThreadCalls::reset();
    // JUCE's own callback locks, by address: the device manager's, the graph's and each
    // node's (the plug-in's wrapper and the graph's input and output).
    AudioThreadCalls::allowLock(&manager.getAudioCallbackLock());
    AudioThreadCalls::allowLock(&rack.graph().graph.getCallbackLock());
    for (auto* node : rack.graph().graph.getNodes())
        AudioThreadCalls::allowLock(&node->getProcessor()->getCallbackLock());
    juce::StringArray notJuces;
    std::thread audio([&] {
        // Locks private to JUCE's classes (the player's own and its MIDI collector's, the
        // VST wrapper's MIDI lock): those a block of the player takes in JUCE's own code.
        // A lock taken in ours (the plug-in, the rack, the engine) stays counted.
        AudioThreadCalls::beginRecording();
        rack.processorPlayer().audioDeviceIOCallbackWithContext(in, 2, out, 2, n, {});
        AudioThreadCalls::endRecording();
        for (const auto& lock : AudioThreadCalls::recordedLocks())
        {
            if (AudioThreadCalls::isLockAllowed(lock.mutex))
                continue;
            if (juce::String(lock.caller).startsWith("_ZN4juce"))
                AudioThreadCalls::allowLock(lock.mutex);
            else
                notJuces.add(lock.caller.empty() ? juce::String("?") : juce::String(lock.caller));
        }
        // JUCE's device manager sizes a buffer of its own in the first block after a
        // start: counted from the second block on.
        pump(in, out);

        AudioThreadCalls::beginCounting();
        for (int b = 0; b < blocks; ++b)
        {
            for (int i = 0; i < n; ++i)
            {
                const double t = double(b * n + i) / 48000.0;
                inL[std::size_t(i)] = float(0.3 * std::sin(2.0 * M_PI * 220.0 * t));
                inR[std::size_t(i)] = float(0.3 * std::sin(2.0 * M_PI * 330.0 * t));
            }
            pump(in, out);
            recorder.audioDeviceIOCallbackWithContext(in, 2, studioOut, 2, n, {});
            for (int i = 0; i < n; ++i)
                peak = std::max(peak, double(std::fabs(outL[std::size_t(i)])));
        }
        AudioThreadCalls::endCounting();
    });
    audio.join();
    const auto counted = AudioThreadCalls::counts();

    const auto take = recorder.stop();
    manager.closeEngineDevice();
    manager.removeEngineCallback(&rack.processorPlayer());
    dlclose(driver);

    EXPECT_TRUE(notJuces.isEmpty()) << "locked in a block of the player outside JUCE: "
                                    << notJuces.joinIntoString(", ");
    EXPECT_EQ(counted.allocations, 0) << counted.callers;
    EXPECT_EQ(counted.frees, 0) << counted.callers;
    EXPECT_EQ(counted.locks, 0) << counted.callers;
    EXPECT_EQ(counted.systemCalls, 0) << counted.callers;
    // It did run: every block went into the take or, when the writer thread could not
    // keep up with blocks far faster than real time, was counted lost; the headphones
    // heard something.
    EXPECT_GT(take.samples, 0);
    EXPECT_EQ(take.samples + juce::int64(take.lostBlocks) * n, juce::int64(blocks) * n);
    EXPECT_GT(peak, 0.01);
}

} // namespace
